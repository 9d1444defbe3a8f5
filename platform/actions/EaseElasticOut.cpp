/*
 * Shapes progress with a decaying sine wave around 1.
 */
#include "platform/actions/EaseElasticOut.h"

#include <cmath>
#include <numbers>

namespace platform {

EaseElasticOut* EaseElasticOut::create(FiniteTimeAction* action, float period) {
    // Falls back to 0.3 because ease divides by the period.
    auto* a = new EaseElasticOut(action, period > 0 ? period : 0.3f);
    a->autorelease();
    return a;
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = period_;
    // A quarter-period shift makes the sine -1 at t = 0.
    const double s = p / 4;
    const double v = std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2 * std::numbers::pi / p) + 1;
    return static_cast<float>(v);
}

}  // namespace platform
