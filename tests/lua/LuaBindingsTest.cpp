/*
 * Runs short Lua scripts against scene nodes made in C++ and checks the outcome from both sides:
 * node state through the C++ pointers, script results through Lua globals. BoundEngine ties this
 * together: its constructor makes the engine active, set() publishes a C++ object as a global, and
 * run() executes a script under the chunk name "bindings". The tests cover class lookup, rejected
 * arguments, reference counting and value types. The last one declares classes of its own in
 * LuaTypeRegistry, and does so before it builds an engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/lua/LuaValues.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace {

using platform::lua::LuaEngine;
using platform::lua::LuaTypeRegistry;

/// A fresh engine with the node bindings open. Made objects are autoreleased; the pool is drained
/// after the engine is gone, as a frame would.
struct BoundEngine {
    // Members are destroyed in reverse order of declaration, so this one must stay above engine
    // for its destructor to run last.
    struct Drain {
        ~Drain() { platform::AutoreleasePool::shared().drain(); }
    } drain;
    BoundEngine() { engine.makeActive(); }
    // Without a type the registry picks the class itself; with one the object is pushed under that
    // name, so a test can get a handle seen as a base. pushObject leaves one value on the stack
    // and lua_setglobal pops it, so the stack height is unchanged.
    void set(const char* name, platform::Ref* object, const char* type = nullptr) {
        if (type) {
            LuaTypeRegistry::pushObject(engine.getState(), object, type);
        } else {
            LuaTypeRegistry::pushObject(engine.getState(), object);
        }
        lua_setglobal(engine.getState(), name);
    }
    bool run(const std::string& script) { return engine.executeString(script, "bindings"); }
    LuaEngine engine;
};

// The RefPtr holds a reference of its own, so the layer outlasts a pool drain while the caller
// keeps it.
platform::RefPtr<platform::Layer> newLayer() { return platform::RefPtr<platform::Layer>(platform::Layer::create()); }

TEST(LuaBindings, ObjectsArePushedAsTheirMostDerivedClassAndAcceptedAsTheirBases) {
    BoundEngine lua;
    auto layer = newLayer();
    platform::RefPtr<platform::ControlButton> button(platform::ControlButton::create());
    lua.set("layer", layer.get());
    lua.set("button", button.get());
    // The same button under a base's name, to compare with the handle that has the full set of
    // methods.
    lua.set("generic", button.get(), "Ref");
    // Calling setVisible through the Node table works on generic although it was pushed as "Ref",
    // so the argument check goes by the object's real class. The pattern keeps the text of
    // tostring() before the first colon, which is the class name.
    ASSERT_TRUE(lua.run("layer:addChild(button)\n"
                        "button:setPosition(10, 20)\n"
                        "button:setEnabled(false)\n"
                        "Node.setVisible(generic, false)\n"
                        "kind = tostring(button):match('^[^:]*')\n"
                        "genericHasMethod = generic.setEnabled ~= nil\n"
                        "same = generic == button"))
        << lua.engine.getLastError();
    EXPECT_EQ(button->getParent(), layer.get());
    EXPECT_EQ(button->getPosition().x, 10);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(lua.engine.getGlobalString("kind"), "ControlButton");
    lua_State* L = lua.engine.getState();
    lua_getglobal(L, "genericHasMethod");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_getglobal(L, "same");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 2);
    // The first name is the class asked about, the second the supposed base, and the relation
    // holds one way.
    EXPECT_TRUE(LuaTypeRegistry::isA("ControlButton", "Node"));
    EXPECT_FALSE(LuaTypeRegistry::isA("Node", "ControlButton"));
}

TEST(LuaBindings, WrongArgumentsAreScriptErrorsNotCrashes) {
    BoundEngine lua;
    auto layer = newLayer();
    auto child = newLayer();
    lua.set("layer", layer.get());
    lua.set("child", child.get());
    layer->addChild(child.get());
    // A null expected marks a script that must succeed; otherwise the text must occur in the
    // error.
    struct Case {
        const char* script;
        const char* expected;
    };
    // The cases share one engine and two nodes, so their order matters: the third needs child to
    // sit under layer, and the fourth then detaches child and puts layer beneath it. Argument
    // numbers count the object before the colon as #1, which makes 'x' in layer:setPosition('x',
    // 1) argument #2.
    const Case cases[] = {
        {"layer:setEnabled(true)", "attempt to call method 'setEnabled'"},
        {"Control.setEnabled(layer, true)", "bad argument #1 to 'setEnabled'"},
        {"layer:addChild(child)", "already has a parent"},
        {"child:removeFromParent() child:addChild(layer)", nullptr},
        {"local n = Node.create() n:addChild(n)", "own descendant"},
        {"layer:setPosition('x', 1)", "bad argument #2 to 'setPosition' (number expected, got string)"},
        {"layer:setTag(1e300)", "integer out of range"},
        {"Node.addChild({}, layer)", "bad argument #1"},
        {"Node.addChild(Point(1, 2), layer)", "bad argument #1"},
        {"layer:setVisible(nil)", "boolean expected"},
        {"getmetatable(layer).__index = nil", "attempt to index a boolean value"},
        {"local p = Point(1, 2) p.z = 3", "no such field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const bool ok = lua.run(c.script);
        if (c.expected) {
            EXPECT_FALSE(ok);
            EXPECT_NE(lua.engine.getLastError().find(c.expected), std::string::npos) << lua.engine.getLastError();
            EXPECT_NE(lua.engine.getLastError().find("bindings:1"), std::string::npos) << lua.engine.getLastError();
        } else {
            EXPECT_TRUE(ok) << lua.engine.getLastError();
        }
    }
    // The last accepted case re-parented the layer under its former child.
    EXPECT_EQ(layer->getParent(), child.get());
    layer->removeFromParent();
}

TEST(LuaBindings, LuaOwnsWhatItHoldsAndReleasesItWhenCollected) {
    BoundEngine lua;
    platform::RefPtr<platform::Layer> kept;
    {
        auto layer = newLayer();
        lua.set("held", layer.get());
        kept = layer;
    }
    // The count is compared with its earlier value, not with a fixed number, because the
    // autorelease pool may still hold a reference too.
    const auto before = kept->getReferenceCount();
    // Assigning nil makes the handle unreachable but gives nothing back yet; the reference is
    // dropped when the collector finalizes the handle, hence the forced collection.
    ASSERT_TRUE(lua.run("held = nil collectgarbage('collect')"));
    EXPECT_EQ(kept->getReferenceCount(), before - 1);

    // A node a script made and added lives on through its parent after Lua lets it go.
    auto parent = newLayer();
    lua.set("parent", parent.get());
    ASSERT_TRUE(lua.run("local s = Sprite.create() s:setTag(7) parent:addChild(s) s = nil collectgarbage('collect')"))
        << lua.engine.getLastError();
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    // The lookup hands Lua the existing child, so a change made through found shows on the C++
    // side. No child has tag 8, and that result reaches the script as nil.
    ASSERT_TRUE(lua.run("found = parent:getChildByTag(7) found:setVisible(false) missing = parent:getChildByTag(8)"));
    EXPECT_FALSE(parent->getChildByTag(7)->isVisible());
    lua_getglobal(lua.engine.getState(), "missing");
    EXPECT_TRUE(lua_isnil(lua.engine.getState(), -1));
    lua_pop(lua.engine.getState(), 1);
}

TEST(LuaBindings, PointsSizesAndColoursAreValues) {
    BoundEngine lua;
    auto label = newLayer();
    lua.set("node", label.get());
    // Color3B brings its components into byte range and drops fractions: 300 becomes 255, -1
    // becomes 0 and 12.7 becomes 12.
    ASSERT_TRUE(lua.run("local p = Point(3, 4) node:setPosition(p) p.x = 100\n"
                        "local q = node:getPosition() x, y = q.x, q.y\n"
                        "local s = Size(5, 6) w = s.width\n"
                        "local c = Color3B(300, -1, 12.7) r, g, b = c.r, c.g, c.b\n"
                        "node:setColor(c)"))
        << lua.engine.getLastError();
    EXPECT_EQ(label->getPosition().x, 3);  // a copy was given, changing it later does not move the node
    lua_State* L = lua.engine.getState();
    // x was read back from the node after p.x had been set to 100, so the 3 also shows the
    // script's view of the copy.
    for (const auto& [name, value] : {std::pair<const char*, double>{"x", 3}, {"y", 4}, {"w", 5}, {"r", 255}, {"g", 0},
                                      {"b", 12}}) {
        lua_getglobal(L, name);
        EXPECT_EQ(lua_tonumber(L, -1), value) << name;
        lua_pop(L, 1);
    }
    EXPECT_EQ(label->getColor(), platform::Color3B(255, 0, 12));
}

}  // namespace

namespace {

// Classes of their own, so the order of declaration is this test's: the child before its parent,
// as the game declares its classes before the platform's are.
struct ProbeBase : platform::Layer {};
struct ProbeChild : ProbeBase {};

TEST(LuaBindings, AnObjectIsPushedAsItsMostDerivedClassWhateverTheOrderOfDeclaration) {
    // The child names a parent that is not declared yet, so the link has to work by name. The
    // object is also a probe.Base and a Layer, and pushObject must still choose probe.Child.
    LuaTypeRegistry::declare<ProbeChild>("probe.Child", "probe.Base");
    LuaTypeRegistry::declare<ProbeBase>("probe.Base", "Layer");
    BoundEngine bound;
    lua_State* L = bound.engine.getState();
    ASSERT_TRUE(LuaTypeRegistry::openClass(L, "probe.Child", nullptr));
    platform::RefPtr<ProbeChild> child(new ProbeChild());
    // new starts the object with one reference and the RefPtr adds another; this drops the first,
    // leaving child as the owner.
    child->release();
    LuaTypeRegistry::pushObject(L, child.get());
    EXPECT_EQ(LuaTypeRegistry::className(L, -1), "probe.Child");
    lua_pop(L, 1);
}

}  // namespace
