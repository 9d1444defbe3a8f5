#pragma once

struct lua_State;

namespace util {

/// \brief A screen or window that tutorial scripts reach: when a script starts, it stores its
/// scriptable objects and functions as Lua globals under the names its scripts use.
class IScriptValueBinder {
public:
    virtual ~IScriptValueBinder() = default;
    virtual void bindScriptValue(lua_State* L) = 0;
};

}  // namespace util
