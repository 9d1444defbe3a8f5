#pragma once

#include <cstddef>
#include <functional>
#include <lua.hpp>
#include <map>
#include <string>

namespace platform::lua {

/// \brief The platform's script engine: one Lua 5.1 state with the restricted libraries.
///
/// Every protected call (a chunk or a function) runs under an instruction budget and the whole
/// state under a memory cap, so a script that loops or grows without end fails with an error
/// instead of freezing or exhausting the game. Errors carry the script's name, line and stack.
class LuaEngine {
public:
    using PackageOpener = std::function<void(lua_State*)>;

    static constexpr long kDefaultInstructionLimit = 20'000'000;
    static constexpr std::size_t kDefaultMemoryLimit = 64u * 1024u * 1024u;

    /// The shared engine; created on first use and never destroyed.
    static LuaEngine* shared();
    /// The engine scripts currently run in (null until one is made active).
    static LuaEngine* getActive();

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* getState() const { return state_; }
    bool isActive() const { return getActive() == this; }
    /// Makes this the active engine and opens the platform's node bindings in its state.
    void makeActive();

    /// Drops every value left on the stack.
    void cleanStack();

    /// Loads `text` as a chunk named `name` (source text only) and runs it. False, with
    /// getLastError() set, when it does not compile or raises an error.
    bool executeString(const std::string& text, const std::string& name);
    /// Calls the function below `arguments` values on the stack, popping all of them; the results
    /// are dropped. False, with getLastError() set, on an error.
    bool call(int arguments);
    /// Calls global function `name` with the `arguments` values on top of the stack. False when
    /// there is no such function (the arguments are popped) or it raises an error.
    bool callGlobal(const char* name, int arguments);

    /// Global `name` read and written raw (the value is pushed, or popped): a metatable a script
    /// put on the globals must not run, and perhaps fail, outside a protected call.
    static void getGlobalRaw(lua_State* L, const char* name);
    static void setGlobalRaw(lua_State* L, const char* name);

    void registerFunction(const char* name, lua_CFunction function);
    void setGlobal(const char* name, const std::string& text);
    void setGlobal(const char* name, int value);
    /// The global text `name`, empty when it is not a string.
    std::string getGlobalString(const char* name) const;

    /// Packages open on request, by name (each run of a script may open them again).
    static void addPackage(const std::string& name, PackageOpener opener);
    /// False when no package of that name was added.
    bool openPackage(const std::string& name);

    /// The stack, top first, in the fixed text form written by the scripts' debugging helper.
    std::string dumpStack() const;

    const std::string& getLastError() const { return lastError_; }
    void setInstructionLimit(long instructions) { instructionLimit_ = instructions; }
    void setMemoryLimit(std::size_t bytes);
    std::size_t getMemoryInUse() const { return memory_.used; }

    /// Closes the state and opens a fresh one (the active engine reopens its bindings).
    void reset();

private:
    struct Memory {
        std::size_t used = 0;
        std::size_t limit = kDefaultMemoryLimit;
        bool enforcing = false;
    };

    static void* allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize);
    static void countHook(lua_State* L, lua_Debug* debug);
    static LuaEngine* fromState(lua_State* L);
    void open();
    void close();
    bool protectedCall(int arguments);

    lua_State* state_ = nullptr;
    Memory memory_;
    std::string lastError_;
    long instructionLimit_ = kDefaultInstructionLimit;
    long instructionsUsed_ = 0;
    int callDepth_ = 0;
};

}  // namespace platform::lua
