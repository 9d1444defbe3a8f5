#pragma once

#include "platform/base/Geometry.h"

namespace platform {

/// \brief A rectangle of whole target pixels (y down), made from float coordinates.
struct PixelRect {
    /// Every coordinate made here lies within ±kLimit, so sums and differences of two stay ints.
    static constexpr int kLimit = 1 << 28;

    int x = 0, y = 0, w = 0, h = 0;

    /// `v` truncated towards zero and bounded to ±kLimit; not a number gives 0.
    static int toInt(double v);

    /// The pixels that rectangle `r` touches.
    static PixelRect covering(const Rect& r);
    /// The pixels that the rectangle with these edges touches; empty when an edge is not a number.
    static PixelRect between(double left, double top, double right, double bottom);

    bool operator==(const PixelRect&) const = default;
};

}  // namespace platform
