/*
 * Reads the arguments of bound functions from the Lua stack. A reader first tests the value's
 * type, then converts it, and throws LuaArgumentError on a mismatch; guardedCall catches that and
 * raises the Lua error.
 */
#include "platform/lua/LuaGuard.h"

#include <cmath>
#include <limits>

namespace platform::lua {

namespace {

[[noreturn]] void wrongType(lua_State* L, int index, const char* function, const char* expected) {
    throw LuaArgumentError(std::string("bad argument #") + std::to_string(index) + " to '" + function + "' (" +
                           expected + " expected, got " + luaL_typename(L, index) + ")");
}

}  // namespace

double checkNumber(lua_State* L, int index, const char* function) {
    // The exact type is tested because lua_tonumber would also accept a numeric string such as
    // "5".
    if (lua_type(L, index) != LUA_TNUMBER) wrongType(L, index, function, "number");
    return lua_tonumber(L, index);
}

int checkInteger(lua_State* L, int index, const char* function) {
    const double value = checkNumber(L, index, function);
    // Out of range or NaN would be undefined when converted.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
        throw LuaArgumentError(std::string("bad argument #") + std::to_string(index) + " to '" + function +
                               "' (integer out of range)");
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::trunc(value));
}

std::string checkString(lua_State* L, int index, const char* function) {
    // Only real strings: lua_tolstring would turn a number argument into a string in place.
    if (lua_type(L, index) != LUA_TSTRING) wrongType(L, index, function, "string");
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    // The explicit length keeps embedded zero bytes, and the copy does not depend on the Lua
    // string staying alive.
    return std::string(text, length);
}

bool checkBoolean(lua_State* L, int index, const char* function) {
    if (lua_type(L, index) != LUA_TBOOLEAN) wrongType(L, index, function, "boolean");
    return lua_toboolean(L, index) != 0;
}

double optNumber(lua_State* L, int index, double fallback, const char* function) {
    // Nil counts as absent, but false or a string still throws.
    if (lua_isnoneornil(L, index)) return fallback;
    return checkNumber(L, index, function);
}

}  // namespace platform::lua
