#pragma once

#include <lua.hpp>
#include <string>

#include "platform/base/Ref.h"
#include "platform/lua/LuaGuard.h"

namespace platform::lua {

/// \brief Platform objects seen from Lua: classes with inheritance, objects owned by Lua.
///
/// A class is declared once per process (name, parent, a test that an object is one) and opened
/// per state with its functions. A pushed object is retained while any Lua value refers to it
/// and released by the garbage collector. Functions of a base class work on objects of a derived
/// class, and an object is accepted wherever one of its base classes is expected.
class LuaTypeRegistry {
public:
    using Accepts = bool (*)(Ref*);

    /// Declares class `name` (a dotted name such as "scene.BaseScene" is a table path for the
    /// scripts) below `parent` (empty for a root class).
    static void declare(const std::string& name, const std::string& parent, Accepts accepts);
    template <class T>
    static void declare(const std::string& name, const std::string& parent) {
        declare(name, parent, [](Ref* object) { return dynamic_cast<T*>(object) != nullptr; });
    }

    /// Makes class `name` (and its bases) usable in `L` and adds `functions` (null-terminated) to
    /// its table; called again it only adds. False when the class was never declared.
    static bool openClass(lua_State* L, const std::string& name, const luaL_Reg* functions);

    /// Pushes `object` as a `typeName` object (nil for null). When the object is no `typeName`,
    /// or the class is not open, it is pushed as its most derived open class that accepts it.
    static void pushObject(lua_State* L, Ref* object, const std::string& typeName);
    /// Pushes `object` as the most derived open class that accepts it (nil when none does).
    static void pushObject(lua_State* L, Ref* object);

    /// The object at `index` when it is a bound object of class `typeName` or one derived from
    /// it; null otherwise (any other value, or a null name accepts every bound object).
    static Ref* toObject(lua_State* L, int index, const char* typeName);
    /// The class name of the bound object at `index`, empty for any other value.
    static std::string className(lua_State* L, int index);
    /// The bound object at `index` as a `T`; throws LuaArgumentError (for guardedCall) otherwise.
    template <class T>
    static T* checkObject(lua_State* L, int index, const char* function) {
        T* object = dynamic_cast<T*>(toObject(L, index, nullptr));
        if (!object)
            throw LuaArgumentError(std::string("bad argument #") + std::to_string(index) + " to '" + function +
                                   "' (a bound object of the right class expected)");
        return object;
    }
    /// True when class `derived` is `base` or declared below it.
    static bool isA(const std::string& derived, const std::string& base);
};

}  // namespace platform::lua
