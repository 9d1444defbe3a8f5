/*
 * Builds, combines and inverts 2D affine maps of the form x' = a*x + c*y + tx, y' = b*x + d*y +
 * ty.
 */
#include "platform/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

AffineTransform AffineTransform::translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

AffineTransform AffineTransform::scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // The negated angle gives clockwise turns with y pointing up: 90 degrees takes (0, 1) to (1,
    // 0).
    const double r = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cs = static_cast<float>(std::cos(r));
    const auto sn = static_cast<float>(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

// Returns the axis-aligned box around the four mapped corners, so a rotated rectangle yields a
// larger one.
Rect AffineTransform::apply(const Rect& r) const {
    const Point p[4] = {apply(Point(r.getMinX(), r.getMinY())), apply(Point(r.getMaxX(), r.getMinY())),
                        apply(Point(r.getMinX(), r.getMaxY())), apply(Point(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The argument is applied first: translation(10, 0).concat(scale(2, 2)) takes x = 3 to 16, the
// reverse order to 26.
AffineTransform AffineTransform::concat(const AffineTransform& in) const {
    return {a * in.a + c * in.b,         b * in.a + d * in.b,         a * in.c + c * in.d,
            b * in.c + d * in.d,         a * in.tx + c * in.ty + tx,  b * in.tx + d * in.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A map that flattens the plane, such as a zero scale, has no inverse; callers get identity.
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace platform
