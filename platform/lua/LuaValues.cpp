/*
 * Gives scripts Point, Size and Color3B as small userdata that hold a copy of the C++ value. Each
 * kind has one metatable in the registry, which both supplies the field access and identifies the
 * kind when a value is read back. Reads and writes of fields go through a shared template with a
 * lookup function per kind. The metatables must be installed by open before values are pushed or
 * read.
 */
#include "platform/lua/LuaValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/lua/LuaGuard.h"

namespace platform::lua {

namespace {

constexpr const char* kPoint = "platform.lua.value:Point";
constexpr const char* kSize = "platform.lua.value:Size";
constexpr const char* kColor = "platform.lua.value:Color3B";

template <class T>
T* toValue(lua_State* L, int index, const char* kind) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_getfield(L, LUA_REGISTRYINDEX, kind);
    // Identity of the metatable proves the kind, so a Size is never read as a Point, nor a node as
    // either.
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? static_cast<T*>(lua_touserdata(L, index)) : nullptr;
}

template <class T>
void pushValue(lua_State* L, const T& value, const char* kind) {
    void* block = lua_newuserdata(L, sizeof(T));
    // The bytes are copied and the metatables have no __gc, so T must stay trivially copyable with
    // nothing to destroy.
    std::memcpy(block, &value, sizeof(T));
    lua_getfield(L, LUA_REGISTRYINDEX, kind);
    lua_setmetatable(L, -2);
}

std::uint8_t channel(double value) {
    // The negated test also catches NaN, which must not reach the cast. Examples: -4 gives 0, 12.9
    // gives 12 and 300 gives 255.
    if (!(value > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(255.0, std::floor(value)));
}

// Fields by name; an unknown name reads as nil and cannot be written.
float* pointField(Point* p, const char* name) {
    // Returning the member's address lets one lookup serve both sides: indexValue reads through it
    // and assignValue writes through it.
    if (!std::strcmp(name, "x")) return &p->x;
    if (!std::strcmp(name, "y")) return &p->y;
    return nullptr;
}

float* sizeField(Size* s, const char* name) {
    if (!std::strcmp(name, "width")) return &s->width;
    if (!std::strcmp(name, "height")) return &s->height;
    return nullptr;
}

std::uint8_t* colorField(Color3B* c, const char* name) {
    if (!std::strcmp(name, "r")) return &c->r;
    if (!std::strcmp(name, "g")) return &c->g;
    if (!std::strcmp(name, "b")) return &c->b;
    return nullptr;
}

template <class T, class F>
int indexValue(lua_State* L, const char* kind, F field) {
    T* value = toValue<T>(L, 1, kind);
    const char* name = lua_tostring(L, 2);
    auto* slot = value && name ? field(value, name) : nullptr;
    // No result reads as nil in the script, so p.z is nil rather than an error.
    if (!slot) return 0;
    lua_pushnumber(L, static_cast<lua_Number>(*slot));
    return 1;
}

template <class T, class F, class Set>
int assignValue(lua_State* L, const char* kind, F field, Set set) {
    return guardedCall(L, [&](lua_State* S) {
        T* value = toValue<T>(S, 1, kind);
        // The type is tested first because lua_tostring would accept a number key and convert it
        // in place.
        const char* name = lua_type(S, 2) == LUA_TSTRING ? lua_tostring(S, 2) : nullptr;
        auto* slot = value && name ? field(value, name) : nullptr;
        // Unlike reading, writing an unknown field fails loudly: p.z = 1 raises an error, so a
        // misspelt name is noticed.
        if (!slot) throw LuaArgumentError("no such field");
        set(slot, checkNumber(S, 3, "assignment"));
        return 0;
    });
}

int pointIndex(lua_State* L) { return indexValue<Point>(L, kPoint, pointField); }
int sizeIndex(lua_State* L) { return indexValue<Size>(L, kSize, sizeField); }
int colorIndex(lua_State* L) { return indexValue<Color3B>(L, kColor, colorField); }
int pointAssign(lua_State* L) {
    // Stored as float, so a script that writes 0.1 reads back a slightly different number.
    return assignValue<Point>(L, kPoint, pointField, [](float* s, double v) { *s = static_cast<float>(v); });
}
int sizeAssign(lua_State* L) {
    return assignValue<Size>(L, kSize, sizeField, [](float* s, double v) { *s = static_cast<float>(v); });
}
int colorAssign(lua_State* L) {
    // Goes through channel like the constructor, so c.r = 300 stores 255.
    return assignValue<Color3B>(L, kColor, colorField, [](std::uint8_t* s, double v) { *s = channel(v); });
}

int pointText(lua_State* L) {
    const Point* p = toValue<Point>(L, 1, kPoint);
    if (!p) return 0;
    // Lua's own %f uses its usual number format, so the text is "Point(1, 2.5)" without trailing
    // zeros.
    lua_pushfstring(L, "Point(%f, %f)", static_cast<double>(p->x), static_cast<double>(p->y));
    return 1;
}

int sizeText(lua_State* L) {
    const Size* s = toValue<Size>(L, 1, kSize);
    if (!s) return 0;
    lua_pushfstring(L, "Size(%f, %f)", static_cast<double>(s->width), static_cast<double>(s->height));
    return 1;
}

int colorText(lua_State* L) {
    const Color3B* c = toValue<Color3B>(L, 1, kColor);
    if (!c) return 0;
    lua_pushfstring(L, "Color3B(%d, %d, %d)", c->r, c->g, c->b);
    return 1;
}

int makePoint(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Missing coordinates are 0: Point(5) is (5, 0) and Point() is the origin.
        const Point p(static_cast<float>(optNumber(S, 1, 0, "Point")), static_cast<float>(optNumber(S, 2, 0, "Point")));
        LuaValues::pushPoint(S, p);
        return 1;
    });
}

int makeSize(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        const Size s(static_cast<float>(optNumber(S, 1, 0, "Size")), static_cast<float>(optNumber(S, 2, 0, "Size")));
        LuaValues::pushSize(S, s);
        return 1;
    });
}

int makeColor(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Color3B(300, -1) gives 255, 0, 0: the first two are clamped and the missing one defaults
        // to 0.
        const Color3B c(channel(optNumber(S, 1, 0, "Color3B")), channel(optNumber(S, 2, 0, "Color3B")),
                        channel(optNumber(S, 3, 0, "Color3B")));
        LuaValues::pushColor(S, c);
        return 1;
    });
}

void makeMetatable(lua_State* L, const char* kind, lua_CFunction index, lua_CFunction assign, lua_CFunction text) {
    // There is no __eq, so two Points with the same coordinates are not equal under ==; scripts
    // compare the fields.
    lua_newtable(L);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, assign);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, text);
    lua_setfield(L, -2, "__tostring");
    // With this field set, getmetatable returns false and setmetatable raises an error, so scripts
    // cannot swap the functions above.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    // Pops the table, leaving the stack as it was.
    lua_setfield(L, LUA_REGISTRYINDEX, kind);
}

}  // namespace

void LuaValues::open(lua_State* L) {
    // Running this again in the same state would install new metatables, and values made earlier
    // would no longer match in toValue.
    makeMetatable(L, kPoint, &pointIndex, &pointAssign, &pointText);
    makeMetatable(L, kSize, &sizeIndex, &sizeAssign, &sizeText);
    makeMetatable(L, kColor, &colorIndex, &colorAssign, &colorText);
    lua_pushcfunction(L, &makePoint);
    lua_setfield(L, LUA_GLOBALSINDEX, "Point");
    lua_pushcfunction(L, &makeSize);
    lua_setfield(L, LUA_GLOBALSINDEX, "Size");
    lua_pushcfunction(L, &makeColor);
    lua_setfield(L, LUA_GLOBALSINDEX, "Color3B");
}

void LuaValues::pushPoint(lua_State* L, const Point& point) { pushValue(L, point, kPoint); }
void LuaValues::pushSize(lua_State* L, const Size& size) { pushValue(L, size, kSize); }
void LuaValues::pushColor(lua_State* L, const Color3B& color) { pushValue(L, color, kColor); }

bool LuaValues::toPoint(lua_State* L, int index, Point* out) {
    const Point* value = toValue<Point>(L, index, kPoint);
    // A null out makes this a plain type test, and on a mismatch out keeps its old content, so
    // callers must look at the result.
    if (value && out) *out = *value;
    return value != nullptr;
}

bool LuaValues::toSize(lua_State* L, int index, Size* out) {
    const Size* value = toValue<Size>(L, index, kSize);
    if (value && out) *out = *value;
    return value != nullptr;
}

bool LuaValues::toColor(lua_State* L, int index, Color3B* out) {
    // Other userdata and plain tables such as {r = 1} are refused; the value has to come from
    // Color3B or pushColor.
    const Color3B* value = toValue<Color3B>(L, index, kColor);
    if (value && out) *out = *value;
    return value != nullptr;
}

}  // namespace platform::lua
