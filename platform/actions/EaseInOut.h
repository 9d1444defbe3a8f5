#pragma once

#include "platform/actions/ActionEase.h"

namespace platform {

/// \brief Slow start and slow end: a power curve of the given rate mirrored about the middle.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(FiniteTimeAction* action, float rate);
    float ease(float t) const override;

private:
    EaseInOut(FiniteTimeAction* action, float rate) : ActionEase(action), rate_(rate) {}
    float rate_;
};

}  // namespace platform
