/*
 * Computes vector length, which Point::distance applies to a difference of points.
 */
#include "platform/base/Geometry.h"

#include <cmath>

namespace platform {

float Point::length() const { return std::sqrt(x * x + y * y); }

}  // namespace platform
