#include "platform/render/PixelRect.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Compared before the cast: converting a float outside int's range (or NaN) is undefined.
int PixelRect::toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= kLimit) return kLimit;
    if (v <= -kLimit) return -kLimit;
    return static_cast<int>(v);
}

PixelRect PixelRect::covering(const Rect& r) {
    return between(r.origin.x, r.origin.y, static_cast<double>(r.origin.x) + r.size.width,
                   static_cast<double>(r.origin.y) + r.size.height);
}

PixelRect PixelRect::between(double left, double top, double right, double bottom) {
    // A NaN edge (or infinity minus infinity) says nothing about where the pixels are.
    if (std::isnan(left) || std::isnan(top) || std::isnan(right) || std::isnan(bottom)) return PixelRect{};
    PixelRect pixel{toInt(std::floor(left)), toInt(std::floor(top)), 0, 0};
    pixel.w = std::max(0, toInt(std::ceil(right)) - pixel.x);
    pixel.h = std::max(0, toInt(std::ceil(bottom)) - pixel.y);
    return pixel;
}

}  // namespace platform
