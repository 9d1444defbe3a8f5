/*
 * Eases progress with two mirrored power curves.
 */
#include "platform/actions/EaseInOut.h"

#include <cmath>

namespace platform {

EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) {
    auto* a = new EaseInOut(action, rate);
    a->autorelease();
    return a;
}

float EaseInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * std::pow(2 * t, rate_);
    // With rate 2, t = 0.75 gives 0.875, mirroring 0.125 at 0.25.
    return 1.0f - 0.5f * std::pow(2 * (1 - t), rate_);
}

}  // namespace platform
