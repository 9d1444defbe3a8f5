/*
 * Checks what a script inside a LuaEngine can and cannot get at. A table of scripts probes for
 * forbidden facilities and leaves the finding in the global "reached", which the test reads back
 * as a boolean. Bytecode for the loading probes is compiled in a plain Lua state and handed in as
 * a string. A second test confirms that the permitted library functions still give the right
 * results.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaEngine.h"

namespace {

using platform::lua::LuaEngine;

/// Bytes of a precompiled chunk, made in a plain state outside the sandbox.
std::string precompiled(const char* source) {
    // This state has no libraries open, which is enough because the source is compiled and dumped
    // but not run.
    lua_State* L = luaL_newstate();
    std::string bytes;
    luaL_loadstring(L, source);
    // lua_dump delivers the chunk in pieces, so the writer appends each one; returning 0 tells Lua
    // to carry on.
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytes);
    lua_close(L);
    return bytes;
}

// A null script marks the case where the bytecode itself is passed to the engine as the chunk.
struct Forbidden {
    const char* what;
    const char* script;
};

// Each script sets "reached" only if the forbidden facility could be used.
const Forbidden kForbidden[] = {
    {"dofile", "reached = dofile ~= nil"},
    {"loadfile", "reached = loadfile ~= nil"},
    {"io", "reached = io ~= nil or rawget(_G, 'io') ~= nil"},
    {"os.execute", "reached = os.execute ~= nil"},
    {"os.remove", "reached = os.remove ~= nil"},
    {"os.rename", "reached = os.rename ~= nil"},
    {"os.exit", "reached = os.exit ~= nil"},
    {"os.getenv", "reached = os.getenv ~= nil"},
    {"os.tmpname", "reached = os.tmpname ~= nil"},
    {"package", "reached = package ~= nil"},
    {"require", "reached = require ~= nil"},
    {"module", "reached = module ~= nil"},
    {"debug", "reached = debug ~= nil"},
    {"string.dump", "reached = string.dump ~= nil or ('').dump ~= nil"},
    {"newproxy", "reached = newproxy ~= nil"},
    {"through getfenv", "local env = getfenv(0) reached = env.io ~= nil or env.debug ~= nil or env.package ~= nil"},
    {"through the string metatable", "reached = getmetatable('').__index.dump ~= nil"},
    {"loadstring of bytecode", "reached = loadstring(bytecode) ~= nil"},
    {"load of bytecode", "local done = false reached = load(function() if done then return nil end done = true "
                         "return bytecode end) ~= nil"},
    {"bytecode as the chunk itself", nullptr},
};

// Some probes take an indirect path: getfenv(0) gives the global environment, ('').dump goes
// through the metatable that strings share, and load gets its bytes from a function that returns
// them once and then nil.
TEST(LuaSandbox, EveryForbiddenFacilityIsOutOfReach) {
    const std::string bytecode = precompiled("reached = true");
    ASSERT_FALSE(bytecode.empty());
    for (const Forbidden& c : kForbidden) {
        SCOPED_TRACE(c.what);
        LuaEngine engine;
        lua_State* L = engine.getState();
        // The length is passed along because bytecode can contain zero bytes, which would cut a C
        // string short.
        lua_pushlstring(L, bytecode.data(), bytecode.size());
        lua_setglobal(L, "bytecode");
        if (c.script) {
            // The probe has to run without error: a failed script would leave reached unset, and
            // the case would pass without having tested its facility.
            ASSERT_TRUE(engine.executeString(c.script, "sandbox")) << engine.getLastError();
        } else {
            EXPECT_FALSE(engine.executeString(bytecode, "sandbox"));
            EXPECT_NE(engine.getLastError().find("precompiled"), std::string::npos) << engine.getLastError();
        }
        lua_getglobal(L, "reached");
        // An unset global is nil and converts to false, so the refused bytecode chunk passes here
        // too; had it run, reached would be true.
        EXPECT_FALSE(lua_toboolean(L, -1));
        lua_pop(L, 1);
    }
}

TEST(LuaSandbox, TheAllowedLibrariesWork) {
    LuaEngine engine;
    // loadstring still accepts source text, so 40 + 2 gives 42. math.floor(2.7) is 2 and the
    // repeated string has length 3, hence "a,b|2|3". resumed takes just the first result of
    // coroutine.resume, the success flag, and the yielded 1 is dropped.
    const char* script =
        "local t = {} table.insert(t, 'a') table.insert(t, 'b')\n"
        "result = string.format('%s|%d|%d', table.concat(t, ','), math.floor(2.7), #string.rep('x', 3))\n"
        "times = type(os.time()) == 'number' and type(os.clock()) == 'number' and type(os.date('%Y')) == 'string'\n"
        "  and type(os.difftime(2, 1)) == 'number'\n"
        "loaded = loadstring('return 40 + 2')()\n"
        "local co = coroutine.create(function() coroutine.yield(1) end) resumed = coroutine.resume(co)\n"
        "ok = pcall(error, 'x') == false\n";
    ASSERT_TRUE(engine.executeString(script, "allowed")) << engine.getLastError();
    EXPECT_EQ(engine.getGlobalString("result"), "a,b|2|3");
    lua_State* L = engine.getState();
    for (const char* name : {"times", "resumed", "ok"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_toboolean(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "loaded");
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);
}

}  // namespace
