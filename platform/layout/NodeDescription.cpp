/*
 * Turns positions and sizes in points or percent into points for a given parent size.
 */
#include "platform/layout/NodeDescription.h"

namespace platform::layout {

Point PositionSpec::resolve(const Size& parent) const {
    float px = xUnit == Unit::Percent ? parent.width * x / 100.0f : x;
    float py = yUnit == Unit::Percent ? parent.height * y / 100.0f : y;
    // Percent comes before the flip: 10 percent from the right of a 200 wide parent gives 200 - 20
    // = 180.
    if (fromRight) px = parent.width - px;
    if (fromTop) py = parent.height - py;
    return {px, py};
}

Size SizeSpec::resolve(const Size& parent) const {
    return {widthUnit == Unit::Percent ? parent.width * width / 100.0f : width,
            heightUnit == Unit::Percent ? parent.height * height / 100.0f : height};
}

}  // namespace platform::layout
