/*
 * Checks the conversion of float rectangles and coordinates to whole pixels, including values that
 * an int cannot hold. PixelRect::covering has to return every pixel the rectangle touches, kept
 * within plus or minus kLimit, and an empty rectangle where an edge is not a number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/render/PixelRect.h"

using platform::PixelRect;
using platform::Rect;

namespace {

std::string describe(const PixelRect& p) {
    return "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.w) + "," +
           std::to_string(p.h) + "}";
}

TEST(PixelRectTest, AnyFloatRectangleBecomesABoundedPixelRectangle) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int L = PixelRect::kLimit;
    struct Case {
        const char* what;
        Rect r;
        PixelRect expected;
    };
    // Near edges round down and far edges round up: 10.5 to 13.5 covers pixels 10 to 14, a width
    // of 4. In the last case the far edge is minus infinity plus infinity, which is NaN, so the
    // result is empty.
    const Case cases[] = {
        {"whole pixels", Rect(10, 20, 30, 40), {10, 20, 30, 40}},
        {"partly covered pixels count", Rect(10.5f, 20.25f, 3, 0.5f), {10, 20, 4, 1}},
        {"negative coordinates round outwards", Rect(-2.5f, -0.5f, 1, 1), {-3, -1, 2, 2}},
        {"far beyond the right", Rect(3e38f, 3e38f, 50, 50), {L, L, 0, 0}},
        {"scaled up to cover everything", Rect(-1e38f, -1e38f, 2e38f, 2e38f), {-L, -L, 2 * L, 2 * L}},
        {"an edge at infinity", Rect(20, 20, kInf, kInf), {20, 20, L - 20, L - 20}},
        {"not a number", Rect(kNaN, kNaN, 50, 50), {0, 0, 0, 0}},
        {"a size that is not a number", Rect(5, 5, kNaN, kNaN), {0, 0, 0, 0}},
        {"minus infinity to infinity", Rect(-kInf, 0, kInf, 10), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelRect got = PixelRect::covering(c.r);
        EXPECT_EQ(got, c.expected) << describe(got);
    }
}

TEST(PixelRectTest, CoordinatesAreBoundedAndNaNIsZero) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Single coordinates are cut towards zero, so -12.9 gives -12, where covering would round a
    // near edge down to -13.
    EXPECT_EQ(PixelRect::toInt(12.9), 12);
    EXPECT_EQ(PixelRect::toInt(-12.9), -12);
    EXPECT_EQ(PixelRect::toInt(1e300), PixelRect::kLimit);
    EXPECT_EQ(PixelRect::toInt(-1e300), -PixelRect::kLimit);
    EXPECT_EQ(PixelRect::toInt(kNaN), 0);
}

}  // namespace
