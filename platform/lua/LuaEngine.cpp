/*
 * Runs Lua scripts in one state per engine and contains their failures. Chunks, direct calls and
 * calls of globals all end in one protected call, which resets the instruction budget at the
 * outermost level, switches the memory cap on and keeps the error text. The hook and the allocator
 * are static callbacks: the hook finds its engine through the registry, the allocator its counters
 * through the user data. A state that could not be created stays null, so callers of the protected
 * call test for it first.
 */
#include "platform/lua/LuaEngine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/lua/LuaGuard.h"
#include "platform/lua/LuaNodeBindings.h"
#include "platform/lua/LuaSandbox.h"

namespace platform::lua {

namespace {

constexpr const char* kEngineKey = "platform.lua.engine";
constexpr const char* kTracebackKey = "platform.lua.traceback";
// The budget is checked once per this many instructions, so a script can overrun it by up to one
// interval.
constexpr int kHookInterval = 1000;

LuaEngine*& activeEngine() {
    static LuaEngine* engine = nullptr;
    return engine;
}

std::map<std::string, LuaEngine::PackageOpener>& packages() {
    // Built on first use and not freed, so packages can be added during static initialisation in
    // any order. All engines share the table.
    static auto* table = new std::map<std::string, LuaEngine::PackageOpener>();
    return *table;
}

/// Message handler of every protected call: the message with the stack of the failing script.
int addTraceback(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        lua_pushliteral(L, "(error object is not a string)");
        lua_replace(L, 1);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kTracebackKey);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    // Protected, because an error raised inside a message handler would hide the script's own
    // message; on failure the plain message is returned.
    if (lua_pcall(L, 2, 1, 0) != 0) lua_pop(L, 1), lua_pushvalue(L, 1);
    return 1;
}

}  // namespace

void LuaEngine::getGlobalRaw(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
}

void LuaEngine::setGlobalRaw(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    // lua_rawset wants the key below the value, and the caller pushed the value first.
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

LuaEngine* LuaEngine::shared() {
    static auto* engine = new LuaEngine();
    return engine;
}

LuaEngine* LuaEngine::getActive() { return activeEngine(); }

LuaEngine::LuaEngine() { open(); }

LuaEngine::~LuaEngine() {
    // Without this getActive() would go on returning a destroyed engine.
    if (activeEngine() == this) activeEngine() = nullptr;
    close();
}

void* LuaEngine::allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* memory = static_cast<Memory*>(userData);
    // A new size of zero is Lua's request to free the block, and null is the expected answer.
    if (newSize == 0) {
        memory->used -= block ? oldSize : 0;
        std::free(block);
        return nullptr;
    }
    const std::size_t before = block ? oldSize : 0;
    // Lua handles a refused growth as a memory error of the script; shrinking must not fail.
    // The cap holds only while script code runs: the host's own pushes outside a protected call
    // have no handler to catch a memory error.
    if (memory->enforcing && HostAllocation::depth == 0 && newSize > before && memory->used - before + newSize > memory->limit) return nullptr;
    void* grown = std::realloc(block, newSize);
    // The count moves only on success, since a failed realloc leaves the old block alive. With
    // 1000 bytes in use, growing a block from 100 to 300 gives 1000 - 100 + 300 = 1200.
    if (grown) memory->used = memory->used - before + newSize;
    return grown;
}

LuaEngine* LuaEngine::fromState(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kEngineKey);
    auto* engine = static_cast<LuaEngine*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return engine;
}

void LuaEngine::countHook(lua_State* L, lua_Debug*) {
    LuaEngine* engine = fromState(L);
    if (!engine) return;
    engine->instructionsUsed_ += kHookInterval;
    // With the default limit of 20,000,000 the 20,000th hook only reaches the limit; the next one,
    // at 20,001,000, raises the error.
    if (engine->instructionsUsed_ > engine->instructionLimit_) {
        // From now on every instruction fails: a script that catches the error with pcall fails
        // again at its next instruction, until the error leaves the script.
        lua_sethook(L, &LuaEngine::countHook, LUA_MASKCOUNT, 1);
        luaL_error(L, "script ran too long (more than %ld instructions)", engine->instructionLimit_);
    }
}

void LuaEngine::open() {
    // Reset before lua_newstate, which already allocates through the counter. The limit is left
    // alone, so it survives reset().
    memory_.used = 0;
    state_ = lua_newstate(&LuaEngine::allocate, &memory_);
    if (!state_) {
        PLATFORM_LOG_ERROR("Lua: the script state could not be created");
        return;
    }
    // The static hook has only the lua_State to go by and finds the engine through this entry.
    lua_pushlightuserdata(state_, this);
    lua_setfield(state_, LUA_REGISTRYINDEX, kEngineKey);
    LuaSandbox::open(state_, kTracebackKey);
    lua_sethook(state_, &LuaEngine::countHook, LUA_MASKCOUNT, kHookInterval);
}

void LuaEngine::close() {
    if (state_) lua_close(state_);
    // Null marks the engine as closed for the checks in the other methods, also when the next open
    // fails.
    state_ = nullptr;
}

// Globals and registered functions are lost with the old state. Not to be called while a script
// runs: protectedCall() still holds the old state pointer.
void LuaEngine::reset() {
    close();
    open();
    if (isActive() && state_) LuaNodeBindings::open(state_);
}

void LuaEngine::makeActive() {
    // Avoids opening the bindings again in a state that already has them.
    if (isActive()) return;
    activeEngine() = this;
    if (state_) LuaNodeBindings::open(state_);
}

void LuaEngine::setMemoryLimit(std::size_t bytes) { memory_.limit = bytes; }

void LuaEngine::cleanStack() {
    if (state_) lua_settop(state_, 0);
}

bool LuaEngine::protectedCall(int arguments) {
    lua_State* L = state_;
    // Index of the function. With 5 values on the stack and 2 arguments it is 3; the handler then
    // goes in at 3 and moves the function to 4.
    const int base = lua_gettop(L) - arguments;
    lua_pushcfunction(L, &addTraceback);
    lua_insert(L, base);
    // Only the outermost call gets a fresh budget, so a script cannot gain more by calling back
    // through the host. Setting the hook again also undoes the one-instruction interval left by an
    // overrun.
    if (callDepth_ == 0) {
        instructionsUsed_ = 0;
        lua_sethook(L, &LuaEngine::countHook, LUA_MASKCOUNT, kHookInterval);
    }
    ++callDepth_;
    memory_.enforcing = true;
    // A script may be started from inside a host allocation scope, where the cap is off. The depth
    // is zeroed so that the cap holds for the script, then put back for the host code around it.
    const int hostDepth = HostAllocation::depth;
    HostAllocation::depth = 0;
    const int status = lua_pcall(L, arguments, 0, base);
    HostAllocation::depth = hostDepth;
    --callDepth_;
    // Returning from a nested call must leave the cap on for the script that is still running
    // outside it.
    memory_.enforcing = callDepth_ > 0;
    bool ok = status == 0;
    if (!ok) {
        const char* message = lua_tostring(L, -1);
        lastError_ = message ? message : (status == LUA_ERRMEM ? "not enough memory" : "unknown error");
        lua_pop(L, 1);
    }
    // Takes the handler out again, leaving the stack as it was before the function and its
    // arguments were pushed.
    lua_remove(L, base);
    return ok;
}

bool LuaEngine::executeString(const std::string& text, const std::string& name) {
    if (!state_) {
        lastError_ = "no script state";
        return false;
    }
    // Precompiled chunks are refused: malformed bytecode can break the interpreter itself.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        lastError_ = name + ": precompiled chunks are not accepted";
        return false;
    }
    // The leading "=" makes Lua show the name as it is in messages, instead of wrapping it as
    // [string "..."].
    const std::string chunkName = "=" + name;
    if (luaL_loadbuffer(state_, text.data(), text.size(), chunkName.c_str()) != 0) {
        const char* message = lua_tostring(state_, -1);
        lastError_ = message ? message : "the chunk could not be loaded";
        lua_pop(state_, 1);
        return false;
    }
    return protectedCall(0);
}

bool LuaEngine::call(int arguments) {
    if (!state_) return false;
    // The function lies just below its arguments: with 2 of them it is at -3.
    if (!lua_isfunction(state_, -(arguments + 1))) {
        lua_pop(state_, arguments + 1);
        lastError_ = "attempt to call a value that is not a function";
        return false;
    }
    return protectedCall(arguments);
}

bool LuaEngine::callGlobal(const char* name, int arguments) {
    if (!state_) return false;
    getGlobalRaw(state_, name);
    if (!lua_isfunction(state_, -1)) {
        // Drops the arguments and the value that was found in place of a function.
        lua_pop(state_, arguments + 1);
        lastError_ = std::string("no function '") + name + "'";
        return false;
    }
    // The function was pushed last but has to lie below its arguments.
    lua_insert(state_, -(arguments + 1));
    return protectedCall(arguments);
}

void LuaEngine::registerFunction(const char* name, lua_CFunction function) {
    if (!state_) return;
    lua_pushcfunction(state_, function);
    setGlobalRaw(state_, name);
}

void LuaEngine::setGlobal(const char* name, const std::string& text) {
    if (!state_) return;
    lua_pushlstring(state_, text.data(), text.size());
    setGlobalRaw(state_, name);
}

void LuaEngine::setGlobal(const char* name, int value) {
    if (!state_) return;
    lua_pushinteger(state_, value);
    setGlobalRaw(state_, name);
}

std::string LuaEngine::getGlobalString(const char* name) const {
    if (!state_) return {};
    getGlobalRaw(state_, name);
    std::string text;
    // Tests the exact type because lua_isstring also accepts numbers. The explicit length keeps
    // zero bytes inside the text.
    if (lua_type(state_, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* chars = lua_tolstring(state_, -1, &length);
        text.assign(chars, length);
    }
    lua_pop(state_, 1);
    return text;
}

void LuaEngine::addPackage(const std::string& name, PackageOpener opener) { packages()[name] = std::move(opener); }

bool LuaEngine::openPackage(const std::string& name) {
    auto it = packages().find(name);
    if (it == packages().end() || !state_) return false;
    it->second(state_);
    return true;
}

std::string LuaEngine::dumpStack() const {
    if (!state_) return "No stack.\n";
    const int size = lua_gettop(state_);
    if (size == 0) return "No stack.\n";
    const std::string dashes(29, '-');
    std::string out = dashes + "\n\n";
    char line[160];
    // Each value is shown with both of its indices: of three values the top one starts "003(-001):
    // " and the bottom one "001(-003): ".
    for (int index = size, negative = -1; index >= 1; --index, --negative) {
        std::snprintf(line, sizeof line, "%03d(%04d): ", index, negative);
        out += line;
        switch (lua_type(state_, index)) {
            case LUA_TNIL: out += "NIL"; break;
            case LUA_TBOOLEAN: out += lua_toboolean(state_, index) ? "BOOLEAN true" : "BOOLEAN false"; break;
            case LUA_TLIGHTUSERDATA: out += "LIGHTUSERDATA"; break;
            case LUA_TNUMBER:
                // Read as a number, since lua_tolstring would turn the value on the stack into a
                // string. Output longer than the buffer is cut.
                std::snprintf(line, sizeof line, "NUMBER %f", lua_tonumber(state_, index));
                out += line;
                break;
            case LUA_TSTRING: {
                std::size_t length = 0;
                const char* text = lua_tolstring(state_, index, &length);
                out += "STRING ";
                out.append(text, length);
                break;
            }
            case LUA_TTABLE: out += "TABLE"; break;
            case LUA_TFUNCTION: out += "FUNCTION"; break;
            case LUA_TUSERDATA: out += "USERDATA"; break;
            case LUA_TTHREAD: out += "THREAD"; break;
            default: break;
        }
        out += "\n";
    }
    out += dashes + "\n\n";
    return out;
}

}  // namespace platform::lua
