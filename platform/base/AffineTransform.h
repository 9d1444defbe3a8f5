#pragma once

#include "platform/base/Geometry.h"

namespace platform {

/// \brief A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    static AffineTransform scale(float sx, float sy);
    /// Rotation by `degrees` clockwise (y up), the node rotation convention.
    static AffineTransform rotationClockwise(float degrees);

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The axis-aligned box around the mapped rectangle.
    Rect apply(const Rect& r) const;
    /// This map after `inner`: result(p) = this(inner(p)).
    AffineTransform concat(const AffineTransform& inner) const;
    /// The inverse map; identity when the map is singular (a zero scale).
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace platform
