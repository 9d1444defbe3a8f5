#pragma once

#include <lua.hpp>

#include "platform/base/Geometry.h"

namespace platform::lua {

/// \brief Points, sizes and colours as Lua values: copies owned by Lua (no native object behind
/// them), made by scripts with Point(x, y), Size(width, height) and Color3B(r, g, b).
class LuaValues {
public:
    static void open(lua_State* L);

    static void pushPoint(lua_State* L, const Point& point);
    static void pushSize(lua_State* L, const Size& size);
    static void pushColor(lua_State* L, const Color3B& color);
    /// False (and `out` untouched) when the value at `index` is not of that kind.
    static bool toPoint(lua_State* L, int index, Point* out);
    static bool toSize(lua_State* L, int index, Size* out);
    static bool toColor(lua_State* L, int index, Color3B* out);
};

}  // namespace platform::lua
