/*
 * Exposes the scene classes to scripts as C functions that unpack the Lua stack, call the C++
 * object and push the result. The bodies run inside guardedCall, so a wrong argument is thrown as
 * a C++ exception and reaches the script as a Lua error. Objects travel through LuaTypeRegistry,
 * which retains them for Lua, while points, sizes and colours travel as copies through LuaValues.
 * Opening a state first declares the class tree for the process, then builds the class tables in
 * that state.
 */
#include "platform/lua/LuaNodeBindings.h"

#include "platform/lua/LuaGuard.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/lua/LuaValues.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

namespace platform::lua {

namespace {

using Registry = LuaTypeRegistry;

/// A point given either as a Point value or as two numbers starting at `index`.
Point pointArgument(lua_State* L, int index, const char* function) {
    // A Point value takes one stack slot and two numbers take two: for setPosition(3, 4), with the
    // node at 1, the numbers are read from 2 and 3. A value that is neither is reported as a
    // missing number.
    Point point;
    if (LuaValues::toPoint(L, index, &point)) return point;
    return Point(static_cast<float>(checkNumber(L, index, function)),
                 static_cast<float>(checkNumber(L, index + 1, function)));
}

int nodeCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // With the class named, pushObject needs no search for the best match as long as "Node" is
        // open. The Lua value holds its own reference to the new node.
        Registry::pushObject(S, Node::create(), "Node");
        return 1;
    });
}

int nodeAddChild(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // In parent:addChild(child) Lua passes the parent as argument 1, so error messages count
        // the child as argument 2.
        Node* parent = Registry::checkObject<Node>(S, 1, "addChild");
        Node* child = Registry::checkObject<Node>(S, 2, "addChild");
        // The node tree refuses these with an assertion; a script gets an error instead.
        if (child->getParent()) throw LuaArgumentError("addChild: the child already has a parent");
        // The walk begins at the parent itself, so adding a node to itself is refused too. With
        // root above a and a above b, b:addChild(root) passes b and a, meets root and throws.
        for (const Node* up = parent; up; up = up->getParent()) {
            if (up == child) throw LuaArgumentError("addChild: a node cannot become its own descendant");
        }
        // An absent z order or tag selects a shorter overload, which leaves the default to Node
        // instead of repeating it here. Nil counts as absent.
        if (lua_isnoneornil(S, 3)) {
            parent->addChild(child);
        } else if (lua_isnoneornil(S, 4)) {
            parent->addChild(child, checkInteger(S, 3, "addChild"));
        } else {
            parent->addChild(child, checkInteger(S, 3, "addChild"), checkInteger(S, 4, "addChild"));
        }
        return 0;
    });
}

int nodeRemoveFromParent(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // The Lua value on the stack still holds a reference, so the node outlives its removal
        // from the parent during this call.
        Registry::checkObject<Node>(S, 1, "removeFromParent")->removeFromParent();
        return 0;
    });
}

int nodeRemoveChildByTag(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Registry::checkObject<Node>(S, 1, "removeChildByTag")->removeChildByTag(checkInteger(S, 2, "removeChildByTag"));
        return 0;
    });
}

int nodeGetChildByTag(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "getChildByTag");
        // No class name is given, so the script gets the most derived open class: a Sprite child
        // comes back as a Sprite, not as a plain Node. A null result becomes nil.
        Registry::pushObject(S, node->getChildByTag(checkInteger(S, 2, "getChildByTag")));
        return 1;
    });
}

int nodeGetParent(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Nil for a node without a parent. Otherwise this is a new Lua value for the same parent
        // object, equal under == to earlier ones.
        Registry::pushObject(S, Registry::checkObject<Node>(S, 1, "getParent")->getParent());
        return 1;
    });
}

int nodeSetPosition(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "setPosition");
        // Takes setPosition(p) as well as setPosition(10, 20).
        node->setPosition(pointArgument(S, 2, "setPosition"));
        return 0;
    });
}

int nodeGetPosition(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // The script receives a copy: writing to its x field does not move the node until the
        // value is passed to setPosition.
        LuaValues::pushPoint(S, Registry::checkObject<Node>(S, 1, "getPosition")->getPosition());
        return 1;
    });
}

int nodeSetAnchorPoint(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "setAnchorPoint");
        // Same two argument forms as setPosition.
        node->setAnchorPoint(pointArgument(S, 2, "setAnchorPoint"));
        return 0;
    });
}

int nodeGetContentSize(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaValues::pushSize(S, Registry::checkObject<Node>(S, 1, "getContentSize")->getContentSize());
        return 1;
    });
}

int nodeConvertToWorldSpace(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "convertToWorldSpace");
        // The given point is copied before the conversion, so the script's own value stays
        // unchanged and the result is a new Point.
        LuaValues::pushPoint(S, node->convertToWorldSpace(pointArgument(S, 2, "convertToWorldSpace")));
        return 1;
    });
}

int nodeSetVisible(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Lua's truthiness does not apply: setVisible(nil) and setVisible(0) are errors.
        Registry::checkObject<Node>(S, 1, "setVisible")->setVisible(checkBoolean(S, 2, "setVisible"));
        return 0;
    });
}

int nodeIsVisible(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        lua_pushboolean(S, Registry::checkObject<Node>(S, 1, "isVisible")->isVisible());
        return 1;
    });
}

int nodeSetZOrder(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "setZOrder");
        // Read before the parent is touched, so a wrong argument leaves the order as it was.
        const int z = checkInteger(S, 2, "setZOrder");
        // A child's order is kept by its parent, so the parent re-sorts it.
        if (node->getParent()) {
            node->getParent()->reorderChild(node, z);
        } else {
            node->setZOrder(z);
        }
        return 0;
    });
}

int nodeGetZOrder(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        lua_pushinteger(S, Registry::checkObject<Node>(S, 1, "getZOrder")->getZOrder());
        return 1;
    });
}

int nodeSetTag(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // A fraction is cut, so setTag(3.7) stores 3; a number outside the int range is an error.
        Registry::checkObject<Node>(S, 1, "setTag")->setTag(checkInteger(S, 2, "setTag"));
        return 0;
    });
}

int nodeGetTag(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        lua_pushinteger(S, Registry::checkObject<Node>(S, 1, "getTag")->getTag());
        return 1;
    });
}

int nodeSetScale(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Registry::checkObject<Node>(S, 1, "setScale")->setScale(static_cast<float>(checkNumber(S, 2, "setScale")));
        return 0;
    });
}

int nodeSetOpacity(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "setOpacity");
        const double value = checkNumber(S, 2, "setOpacity");
        // Clamped before the cast, so 300 becomes 255 and -5 becomes 0, while 127.9 is cut to 127.
        node->setOpacity(static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value));
        return 0;
    });
}

int nodeSetColor(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Node* node = Registry::checkObject<Node>(S, 1, "setColor");
        Color3B color;
        // Unlike the point setters, this has no form with separate numbers: a script passes
        // Color3B(255, 0, 0).
        if (!LuaValues::toColor(S, 2, &color)) throw LuaArgumentError("bad argument #2 to 'setColor' (Color3B expected)");
        node->setColor(color);
        return 0;
    });
}

// The names become fields of the Node table, and derived classes reach them through their parent's
// table, so sprite:setTag(1) ends in nodeSetTag. The null entry ends the loop in openClass and
// must stay last.
const luaL_Reg kNodeFunctions[] = {
    {"create", &nodeCreate},
    {"addChild", &nodeAddChild},
    {"removeFromParent", &nodeRemoveFromParent},
    {"removeChildByTag", &nodeRemoveChildByTag},
    {"getChildByTag", &nodeGetChildByTag},
    {"getParent", &nodeGetParent},
    {"setPosition", &nodeSetPosition},
    {"getPosition", &nodeGetPosition},
    {"setAnchorPoint", &nodeSetAnchorPoint},
    {"getContentSize", &nodeGetContentSize},
    {"convertToWorldSpace", &nodeConvertToWorldSpace},
    {"setVisible", &nodeSetVisible},
    {"isVisible", &nodeIsVisible},
    {"setZOrder", &nodeSetZOrder},
    {"getZOrder", &nodeGetZOrder},
    {"setTag", &nodeSetTag},
    {"getTag", &nodeGetTag},
    {"setScale", &nodeSetScale},
    {"setOpacity", &nodeSetOpacity},
    {"setColor", &nodeSetColor},
    {nullptr, nullptr},
};

int layerCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Registry::pushObject(S, Layer::create(), "Layer");
        return 1;
    });
}

// The own "create" hides the one inherited from Node; otherwise Layer.create() would return a
// plain Node.
const luaL_Reg kLayerFunctions[] = {{"create", &layerCreate}, {nullptr, nullptr}};

int spriteCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Called with a dot, as in Sprite.create(name). With a colon the class table would be
        // argument 1 and fail the string check.
        Sprite* sprite = lua_isnoneornil(S, 1) ? Sprite::create() : Sprite::create(checkString(S, 1, "Sprite.create"));
        Registry::pushObject(S, sprite, "Sprite");
        return 1;
    });
}

const luaL_Reg kSpriteFunctions[] = {{"create", &spriteCreate}, {nullptr, nullptr}};

int labelCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Numbers are refused as text, so a script showing a score converts it with tostring
        // first.
        const std::string text = checkString(S, 1, "Label.create");
        const std::string font = checkString(S, 2, "Label.create");
        const double size = checkNumber(S, 3, "Label.create");
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. Both ends are excluded: 0 and 1000 throw, 999.5 passes.
        if (!(size > 0 && size < 1000)) throw LuaArgumentError("Label.create: font size out of range");
        // If no label could be created and the result is null, the script gets nil.
        Registry::pushObject(S, Label::createWithTTF(text, font, static_cast<float>(size)), "Label");
        return 1;
    });
}

int labelSetString(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        Registry::checkObject<Label>(S, 1, "setString")->setString(checkString(S, 2, "setString"));
        return 0;
    });
}

int labelGetString(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        const std::string& text = Registry::checkObject<Label>(S, 1, "getString")->getString();
        // Lua makes its own copy of the text, and the explicit size keeps embedded zero bytes.
        lua_pushlstring(S, text.data(), text.size());
        return 1;
    });
}

const luaL_Reg kLabelFunctions[] = {
    {"create", &labelCreate}, {"setString", &labelSetString}, {"getString", &labelGetString}, {nullptr, nullptr}};

int controlSetEnabled(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // A plain Layer is refused here, while a ControlButton passes because it derives from
        // Control.
        Registry::checkObject<Control>(S, 1, "setEnabled")->setEnabled(checkBoolean(S, 2, "setEnabled"));
        return 0;
    });
}

int controlIsEnabled(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        lua_pushboolean(S, Registry::checkObject<Control>(S, 1, "isEnabled")->isEnabled());
        return 1;
    });
}

const luaL_Reg kControlFunctions[] = {
    {"setEnabled", &controlSetEnabled}, {"isEnabled", &controlIsEnabled}, {nullptr, nullptr}};

void declareClasses() {
    // A static initialiser runs once per process, however many states are opened. Declaring again
    // would replace the class records that existing Lua objects point to.
    static const bool declared = [] {
        Registry::declare<Ref>("Ref", "");
        // The parent named here must agree with the C++ base class: method lookup follows the
        // declared names, while checkObject tests the C++ type.
        Registry::declare<Node>("Node", "Ref");
        Registry::declare<Scene>("Scene", "Node");
        Registry::declare<Layer>("Layer", "Node");
        Registry::declare<Sprite>("Sprite", "Node");
        Registry::declare<Label>("Label", "Node");
        Registry::declare<Control>("Control", "Layer");
        Registry::declare<ControlButton>("ControlButton", "Control");
        return true;
    }();
    (void)declared;
}

}  // namespace

// Declaring comes first because openClass refuses an unknown name. Bases are opened before derived
// classes, though openClass would also open a missing base by itself and a later call would add
// its functions.
void LuaNodeBindings::open(lua_State* L) {
    declareClasses();
    LuaValues::open(L);
    Registry::openClass(L, "Ref", nullptr);
    Registry::openClass(L, "Node", kNodeFunctions);
    Registry::openClass(L, "Scene", nullptr);
    Registry::openClass(L, "Layer", kLayerFunctions);
    Registry::openClass(L, "Sprite", kSpriteFunctions);
    Registry::openClass(L, "Label", kLabelFunctions);
    Registry::openClass(L, "Control", kControlFunctions);
    // Opened without functions of its own, so a button is pushed under its own class name yet
    // finds its methods in Control, Layer and Node.
    Registry::openClass(L, "ControlButton", nullptr);
}

}  // namespace platform::lua
