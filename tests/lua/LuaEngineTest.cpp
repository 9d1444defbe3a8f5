/*
 * Runs small Lua chunks through LuaEngine and checks what the host sees: the returned boolean, the
 * text of getLastError() and the height of the Lua stack. The tests cover error positions,
 * instruction and memory limits, calls to global functions and the stack dump. The table-driven
 * tests build a new engine for each case, so one failing script cannot affect the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaEngine.h"

namespace {

using platform::lua::LuaEngine;

TEST(LuaEngine, ErrorsNameTheScriptLineAndStack) {
    struct Case {
        const char* name;
        const char* script;
        const char* expected;
    };
    // The chunk name given to executeString becomes the prefix of the position: in "raised" the
    // error() call is on the second line, which gives "raised:2:". The last script raises a table,
    // which has no text of its own, so a fixed message takes its place.
    const Case cases[] = {
        {"syntax", "function main(\n  x = 1\nend", "syntax:2:"},
        {"raised", "local function inner()\n  error('broken')\nend\ninner()", "raised:2: broken"},
        {"missing function", "\n\nnotThere()", "missing function:3: attempt to call global 'notThere'"},
        {"non-string error", "error({})", "(error object is not a string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuaEngine engine;
        EXPECT_FALSE(engine.executeString(c.script, c.name));
        EXPECT_NE(engine.getLastError().find(c.expected), std::string::npos) << engine.getLastError();
    }
    LuaEngine engine;
    EXPECT_FALSE(engine.executeString("local function f()\n  error('deep')\nend\nf()", "traced"));
    EXPECT_NE(engine.getLastError().find("stack traceback:"), std::string::npos) << engine.getLastError();
    EXPECT_NE(engine.getLastError().find("traced:2"), std::string::npos) << engine.getLastError();
}

TEST(LuaEngine, RunawayScriptsStopWithAnError) {
    struct Case {
        const char* name;
        const char* script;
        const char* expected;
    };
    // The second script catches the limit error with pcall and loops again, so raising that error
    // once is not enough to stop it. In the recursion, 1 + f() is not a tail call, so each level
    // keeps its frame until the stack is full. The growing table keeps strings of just over 1 MiB,
    // so a 16 MiB limit is reached within 16 rounds.
    const Case cases[] = {
        {"endless loop", "while true do end", "ran too long"},
        {"loop that catches its error", "while true do pcall(function() while true do end end) end", "ran too long"},
        {"endless recursion", "local function f() return 1 + f() end f()", "stack overflow"},
        {"growing memory", "local t = {} local s = string.rep('x', 1024 * 1024) for i = 1, 1e6 do t[i] = s .. i end",
         "memory"},
        {"one huge string", "local s = string.rep('x', 1024 * 1024 * 1024)", "memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuaEngine engine;
        // The limits must be high enough for the recursion to overflow the Lua stack first, as its
        // expected error is neither of theirs.
        engine.setInstructionLimit(2'000'000);
        engine.setMemoryLimit(16u * 1024u * 1024u);
        EXPECT_FALSE(engine.executeString(c.script, c.name));
        EXPECT_NE(engine.getLastError().find(c.expected), std::string::npos) << engine.getLastError();
        // The state is still usable afterwards.
        EXPECT_TRUE(engine.executeString("answer = 'still here'", "after")) << engine.getLastError();
        EXPECT_EQ(engine.getGlobalString("answer"), "still here");
    }
}

TEST(LuaEngine, TheBudgetIsPerCall) {
    LuaEngine engine;
    engine.setInstructionLimit(200'000);
    ASSERT_TRUE(engine.executeString("function work() for i = 1, 10000 do end end", "budget"));
    // One call loops 10,000 times, so 50 calls take at least 500,000 instructions against a limit
    // of 200,000. They can pass only if the count starts afresh with each call.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(engine.callGlobal("work", 0)) << i << engine.getLastError();
}

TEST(LuaEngine, CallGlobalReportsMissingAndFailingFunctions) {
    LuaEngine engine;
    ASSERT_TRUE(engine.executeString("function double(n) result = n * 2 end function bad() error('no') end", "g"));
    // Arguments are pushed before the call and callGlobal is told how many there are. The function
    // leaves its product, 21 * 2 = 42, in a global.
    lua_pushinteger(engine.getState(), 21);
    EXPECT_TRUE(engine.callGlobal("double", 1));
    lua_getglobal(engine.getState(), "result");
    EXPECT_EQ(lua_tointeger(engine.getState(), -1), 42);
    lua_pop(engine.getState(), 1);
    // An argument is waiting when the lookup fails, so callGlobal has to remove it, or the height
    // check at the end would find 1 instead of 0.
    lua_pushinteger(engine.getState(), 1);
    EXPECT_FALSE(engine.callGlobal("absent", 1));
    EXPECT_FALSE(engine.callGlobal("bad", 0));
    EXPECT_NE(engine.getLastError().find("g:1: no"), std::string::npos) << engine.getLastError();
    // Nothing is left behind on the stack by any of them.
    EXPECT_EQ(lua_gettop(engine.getState()), 0);
}

TEST(LuaEngine, GlobalsMetatablesDoNotRunInHostCalls) {
    LuaEngine engine;
    // Both metamethods raise an error, so host access that went through the metatable of _G would
    // fail. script_id is a new key, which is the case where an ordinary assignment runs
    // __newindex.
    ASSERT_TRUE(engine.executeString(
        "setmetatable(_G, {__index = function() error('index') end, __newindex = function() error('set') end})", "mt"));
    engine.setGlobal("script_id", std::string("kept"));
    EXPECT_EQ(engine.getGlobalString("script_id"), "kept");
    // main does not exist, so an ordinary lookup would run __index here; the call has to report
    // failure and leave the stack empty.
    EXPECT_FALSE(engine.callGlobal("main", 0));
    EXPECT_EQ(lua_gettop(engine.getState()), 0);
}

TEST(LuaEngine, StackDumpFormat) {
    LuaEngine engine;
    EXPECT_EQ(engine.dumpStack(), "No stack.\n");
    lua_State* L = engine.getState();
    // Five values from bottom to top. The dump lists them from the top down with both indices, so
    // the table in slot 5 is 005(-001) and the nil in slot 1 is 001(-005).
    lua_pushnil(L);
    lua_pushboolean(L, 1);
    lua_pushnumber(L, 1.5);
    lua_pushstring(L, "se_start");
    lua_newtable(L);
    const std::string dashes(29, '-');
    EXPECT_EQ(engine.dumpStack(), dashes + "\n\n" +
                                      "005(-001): TABLE\n"
                                      "004(-002): STRING se_start\n"
                                      "003(-003): NUMBER 1.500000\n"
                                      "002(-004): BOOLEAN true\n"
                                      "001(-005): NIL\n" +
                                      dashes + "\n\n");
    engine.cleanStack();
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
