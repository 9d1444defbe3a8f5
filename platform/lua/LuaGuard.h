#pragma once

#include <cstdio>
#include <exception>
#include <lua.hpp>
#include <stdexcept>
#include <string>

namespace platform::lua {

/// \brief A wrong argument given to a bound function; becomes a Lua error at the call.
class LuaArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// \brief Marks host code running inside a script call (a bound function, or the host answering
/// an event a script posted). The script's memory cap does not apply there: a refused allocation
/// would unwind over the host's C++ frames. A protected call into script code lifts the mark for
/// the script's own run.
struct HostAllocation {
    static inline int depth = 0;
    HostAllocation() { ++depth; }
    ~HostAllocation() { --depth; }
    HostAllocation(const HostAllocation&) = delete;
    HostAllocation& operator=(const HostAllocation&) = delete;
};

/// Runs the body of a C function bound to Lua. Lua unwinds its own frames with longjmp, which
/// must never cross C++ frames that own objects, and a C++ exception must never cross Lua's C
/// frames; so the body reports failures by throwing, and the Lua error is raised here, after
/// every object of the body is gone. The message gains the script's name and line.
template <class Body>
int guardedCall(lua_State* L, Body&& body) {
    char message[512];
    bool failed = false;
    int results = 0;
    try {
        HostAllocation host;
        results = body(L);
    } catch (const std::exception& error) {
        std::snprintf(message, sizeof message, "%s", error.what());
        failed = true;
    } catch (...) {
        std::snprintf(message, sizeof message, "%s", "native error");
        failed = true;
    }
    if (!failed) return results;
    return luaL_error(L, "%s", message);
}

/// Argument readers for bound functions: they throw LuaArgumentError instead of raising a Lua
/// error, so they are safe inside guardedCall.
double checkNumber(lua_State* L, int index, const char* function);
int checkInteger(lua_State* L, int index, const char* function);
std::string checkString(lua_State* L, int index, const char* function);
bool checkBoolean(lua_State* L, int index, const char* function);
/// Number at `index`, or `fallback` when the argument is absent or nil.
double optNumber(lua_State* L, int index, double fallback, const char* function);

}  // namespace platform::lua
