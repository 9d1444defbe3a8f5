#pragma once

#include "platform/actions/FiniteTimeAction.h"

namespace platform {

/// \brief Does nothing for a while (a pause inside a sequence).
class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float duration);

private:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

}  // namespace platform
