#pragma once

#include <lua.hpp>

namespace platform::lua {

/// \brief The platform's classes as scripts see them: Ref (any object), Node, Scene, Layer,
/// Sprite, Label, Control and ControlButton, plus the point, size and colour values.
class LuaNodeBindings {
public:
    static void open(lua_State* L);
};

}  // namespace platform::lua
