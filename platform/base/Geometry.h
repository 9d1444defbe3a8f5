/*
 * Plain value types for positions, sizes, boxes and colours, usable in constant expressions except
 * for the length calculations. A Rect stores an origin and a size; its edges and middles are
 * worked out on each call, so they follow any change to the fields. Equality compares floats
 * exactly, without a tolerance, so results reached by different arithmetic can compare unequal.
 */
#pragma once

#include <cstdint>

namespace platform {

/// A point or vector in design points (origin bottom-left, y up).
struct Point {
    float x = 0;
    float y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    float length() const;
    float distance(const Point& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

// The edge tests expect a width and height of zero or more. With x 0 and width -10, getMaxX is
// -10, below getMinX, and no point is contained.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// Inclusive of the edges.
    constexpr bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the result. The comparisons are strict, so
    // touching boxes count as intersecting: x ranges 0 to 10 and 10 to 20 meet, provided the y
    // ranges do too.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// A default value is opaque white, and equality takes alpha into account.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace platform
