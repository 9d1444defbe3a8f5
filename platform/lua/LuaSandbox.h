#pragma once

#include <lua.hpp>

namespace platform::lua {

/// \brief The libraries scripts may use: base, string, table, math, coroutine and the time
/// functions of os. Nothing reaches files, processes, native libraries, the environment, the
/// interpreter's internals or precompiled code; "print" goes to the platform log.
class LuaSandbox {
public:
    /// Opens the restricted libraries in `L`; keeps the stack-trace helper the engine's message
    /// handler uses under `tracebackKey` in the registry, out of the scripts' reach.
    static void open(lua_State* L, const char* tracebackKey);
};

}  // namespace platform::lua
