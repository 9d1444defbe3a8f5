#include "platform/lua/LuaSandbox.h"

#include "platform/base/Log.h"

namespace platform::lua {

namespace {

void openLibrary(lua_State* L, lua_CFunction opener, const char* name) {
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void removeGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

void removeField(lua_State* L, const char* table, const char* field) {
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 1);
}

/// loadstring for source text only: a precompiled chunk could break the interpreter.
int loadText(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, text);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushliteral(L, "precompiled chunks are not accepted");
        return 2;
    }
    if (luaL_loadbuffer(L, text, length, name) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

/// load(reader): gathers the reader's pieces, then loads them as source text like loadstring.
int loadPieces(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    luaL_Buffer buffer;
    lua_settop(L, 2);
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    lua_pushcfunction(L, &loadText);
    lua_insert(L, -2);
    lua_pushstring(L, name);
    lua_call(L, 2, 2);
    return 2;
}

int printToLog(lua_State* L) {
    // Built on the Lua stack: a failing __tostring unwinds with no C++ object to leak.
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        lua_getfield(L, LUA_GLOBALSINDEX, "tostring");
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i < count) lua_pushliteral(L, "\t");
    }
    lua_concat(L, count > 0 ? 2 * count - 1 : 0);
    PLATFORM_LOG_INFO("script: %s", lua_tostring(L, -1));
    return 0;
}

}  // namespace

void LuaSandbox::open(lua_State* L, const char* tracebackKey) {
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    // The stack trace of errors needs the debug library; only that one function is kept, in the
    // registry, where scripts cannot reach it.
    openLibrary(L, luaopen_debug, LUA_DBLIBNAME);
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_DBLIBNAME);
    lua_getfield(L, -1, "traceback");
    lua_setfield(L, LUA_REGISTRYINDEX, tracebackKey);
    lua_pop(L, 1);

    for (const char* name : {"dofile", "loadfile", "load", "loadstring", "require", "module", "package", "io",
                             "debug"})
        removeGlobal(L, name);
    // Userdata with a script's own __gc could run script code inside the host's unprotected calls.
    removeGlobal(L, "newproxy");
    for (const char* name : {"execute", "remove", "rename", "exit", "tmpname", "getenv", "setlocale"})
        removeField(L, LUA_OSLIBNAME, name);
    removeField(L, LUA_STRLIBNAME, "dump");

    lua_pushcfunction(L, &loadText);
    lua_setfield(L, LUA_GLOBALSINDEX, "loadstring");
    lua_pushcfunction(L, &loadPieces);
    lua_setfield(L, LUA_GLOBALSINDEX, "load");
    lua_pushcfunction(L, &printToLog);
    lua_setfield(L, LUA_GLOBALSINDEX, "print");
}

}  // namespace platform::lua
