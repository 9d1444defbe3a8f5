/*
 * Maps C++ objects to Lua userdata and back. Process-wide class records hold name, parent and type
 * test; each Lua state has, per open class, a function table under the globals and a metatable in
 * the registry. Pushing an object wraps it in a box that retains it and carries the class
 * metatable, and garbage collection releases it. A class must be declared before it is opened, and
 * opened before objects can be pushed under its name.
 */
#include "platform/lua/LuaTypeRegistry.h"

#include <cstring>
#include <map>
#include <memory>

namespace platform::lua {

namespace {

struct ClassInfo {
    std::string name;
    std::string parent;
    // A class whose test is null is never chosen by pushObject.
    LuaTypeRegistry::Accepts accepts = nullptr;
};

struct ObjectBox {
    // The box owns one reference to this object; null once collect has run.
    Ref* object;
    // Points into the process-wide records, so the record must outlive the box.
    const ClassInfo* info;
};

// Tells object boxes from other userdata, such as Point values, before the memory is read as an
// ObjectBox.
constexpr const char* kBoxMarker = "__platform_object";
constexpr const char* kEqualKey = "platform.lua.object.eq";

std::map<std::string, std::unique_ptr<ClassInfo>>& classes() {
    // Built on first use and never destroyed, so the records do not depend on the order in which
    // statics are set up or torn down.
    static auto* table = new std::map<std::string, std::unique_ptr<ClassInfo>>();
    return *table;
}

const ClassInfo* findClass(const std::string& name) {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second.get();
}

/// How many known classes lie above `info`. Counted when asked: a class may be declared before its
/// parent (the game's classes before the platform's), and its place below them must still count.
int depthOf(const ClassInfo* info) {
    // With the platform's classes declared, Ref gives 0, Node 1, Layer 2, Control 3 and
    // ControlButton 4. An undeclared parent ends the count.
    int depth = 0;
    for (const ClassInfo* up = findClass(info->parent); up; up = findClass(up->parent)) ++depth;
    return depth;
}

std::string metatableKey(const std::string& name) { return "platform.lua.class:" + name; }

int collect(lua_State* L) {
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, 1));
    if (box && box->object) {
        Ref* object = box->object;
        // Cleared before the release, which may destroy the object, so the box never holds a
        // dangling pointer and a second call does nothing.
        box->object = nullptr;
        object->release();
    }
    return 0;
}

int equal(lua_State* L) {
    auto* a = static_cast<ObjectBox*>(lua_touserdata(L, 1));
    auto* b = static_cast<ObjectBox*>(lua_touserdata(L, 2));
    // Every push makes a new userdata, so == has to compare the objects inside. Table keys ignore
    // __eq: two boxes of one object are two different keys.
    lua_pushboolean(L, a && b && a->object == b->object);
    return 1;
}

int describe(lua_State* L) {
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, 1));
    if (!box || !box->info) return 0;
    lua_pushfstring(L, "%s: %p", box->info->name.c_str(), static_cast<void*>(box->object));
    return 1;
}

/// The table at dotted path `name` under the globals, made where missing; left on the stack.
void pushClassTable(lua_State* L, const std::string& name) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        // For "scene.BaseScene" the first turn takes "scene" and moves start to 6; the second
        // takes "BaseScene", finds no further dot and returns. A value in the way that is not a
        // table is replaced.
        const std::size_t dot = name.find('.', start);
        const std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Raw: the host opens classes outside protected calls, where a script's metatable on
        // the globals must not run.
        lua_pushlstring(L, part.data(), part.size());
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, part.data(), part.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        // Drops the outer table, so one table is on the stack however long the path is.
        lua_remove(L, -2);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

bool isOpen(lua_State* L, const std::string& name) {
    lua_getfield(L, LUA_REGISTRYINDEX, metatableKey(name).c_str());
    const bool open = lua_istable(L, -1);
    lua_pop(L, 1);
    return open;
}

ObjectBox* toBox(lua_State* L, int index) {
    // lua_getmetatable pushes nothing when it fails, so this early return leaves the stack
    // balanced.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_getfield(L, -1, kBoxMarker);
    const bool marked = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return marked ? static_cast<ObjectBox*>(lua_touserdata(L, index)) : nullptr;
}

}  // namespace

void LuaTypeRegistry::declare(const std::string& name, const std::string& parent, Accepts accepts) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->parent = parent;
    info->accepts = accepts;
    // Replaces and frees an earlier record of that name, so a class must not be declared again
    // once boxes point to its record. The parent may still be unknown here.
    classes()[name] = std::move(info);
}

bool LuaTypeRegistry::isA(const std::string& derived, const std::string& base) {
    for (const ClassInfo* info = findClass(derived); info; info = findClass(info->parent)) {
        if (info->name == base) return true;
    }
    return false;
}

bool LuaTypeRegistry::openClass(lua_State* L, const std::string& name, const luaL_Reg* functions) {
    const ClassInfo* info = findClass(name);
    if (!info) return false;
    // Recursion opens the whole chain: opening ControlButton alone also opens Control, Layer, Node
    // and Ref.
    if (!info->parent.empty() && !isOpen(L, info->parent)) openClass(L, info->parent, nullptr);

    pushClassTable(L, name);  // the functions, also reached through objects
    const std::string key = metatableKey(name);
    lua_getfield(L, LUA_REGISTRYINDEX, key.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // Objects look methods up in the live class table, so functions added later also reach
        // objects already pushed.
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &collect);
        lua_setfield(L, -2, "__gc");
        // Lua compares two objects only when both carry the very same __eq function.
        lua_getfield(L, LUA_REGISTRYINDEX, kEqualKey);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            lua_pushcfunction(L, &equal);
            lua_pushvalue(L, -1);
            lua_setfield(L, LUA_REGISTRYINDEX, kEqualKey);
        }
        lua_setfield(L, -2, "__eq");
        lua_pushcfunction(L, &describe);
        lua_setfield(L, -2, "__tostring");
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, kBoxMarker);
        // Scripts may not read or replace an object's metatable.
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
        lua_setfield(L, LUA_REGISTRYINDEX, key.c_str());
        if (!info->parent.empty()) {
            // Functions the class lacks come from its parent's table.
            lua_newtable(L);
            // A call such as sprite:setTag(1) looks in the Sprite table, misses, and goes on to
            // the Node table through this link.
            pushClassTable(L, info->parent);
            lua_setfield(L, -2, "__index");
            lua_setmetatable(L, -2);
        }
    } else {
        lua_pop(L, 1);
    }
    // Runs for a class that was already open too; a repeated name replaces the earlier function.
    for (const luaL_Reg* f = functions; f && f->name; ++f) {
        lua_pushcfunction(L, f->func);
        lua_setfield(L, -2, f->name);
    }
    lua_pop(L, 1);
    return true;
}

void LuaTypeRegistry::pushObject(lua_State* L, Ref* object, const std::string& typeName) {
    const ClassInfo* info = findClass(typeName);
    if (!object || !info || !info->accepts || !info->accepts(object) || !isOpen(L, typeName)) {
        // This cannot recurse endlessly: the search returns with a name that has passed these same
        // tests, or pushes nil.
        pushObject(L, object);
        return;
    }
    auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
    box->object = object;
    box->info = info;
    // Retained after the box exists, so a failed allocation of the box leaves the count unchanged.
    // The __gc of the metatable set below gives the reference back.
    object->retain();
    lua_getfield(L, LUA_REGISTRYINDEX, metatableKey(typeName).c_str());
    lua_setmetatable(L, -2);
}

void LuaTypeRegistry::pushObject(lua_State* L, Ref* object) {
    const ClassInfo* best = nullptr;
    int bestDepth = -1;
    if (object) {
        for (const auto& [name, info] : classes()) {
            if (!info->accepts || !info->accepts(object) || !isOpen(L, name)) continue;
            const int depth = depthOf(info.get());
            // A sprite is accepted by Ref, Node and Sprite at depths 0, 1 and 2, so Sprite wins.
            // On equal depth the first name in alphabetical order stays.
            if (depth > bestDepth) {
                best = info.get();
                bestDepth = depth;
            }
        }
    }
    if (!best) {
        lua_pushnil(L);
        return;
    }
    pushObject(L, object, best->name);
}

Ref* LuaTypeRegistry::toObject(lua_State* L, int index, const char* typeName) {
    ObjectBox* box = toBox(L, index);
    if (!box || !box->object) return nullptr;
    // Compares declared names, whereas checkObject passes a null name and relies on dynamic_cast.
    if (typeName && !isA(box->info->name, typeName)) return nullptr;
    return box->object;
}

std::string LuaTypeRegistry::className(lua_State* L, int index) {
    ObjectBox* box = toBox(L, index);
    return box && box->info ? box->info->name : std::string();
}

}  // namespace platform::lua
