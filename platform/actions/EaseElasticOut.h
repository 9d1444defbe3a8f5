#pragma once

#include "platform/actions/ActionEase.h"

namespace platform {

/// \brief Overshoots the end and settles on it in decaying oscillations of the given period.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(FiniteTimeAction* action, float period = 0.3f);
    float ease(float t) const override;
    float getPeriod() const { return period_; }

private:
    EaseElasticOut(FiniteTimeAction* action, float period) : ActionEase(action), period_(period) {}
    float period_;
};

}  // namespace platform
