/*
 * Adds up frame times and passes update a progress capped at 1.
 */
#include "platform/actions/FiniteTimeAction.h"

#include <algorithm>

namespace platform {

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    ticked_ = false;
}

void FiniteTimeAction::step(float dt) {
    elapsed_ += dt;
    ticked_ = true;
    const double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    update(static_cast<float>(t));
}

// Requiring a tick keeps a zero-duration action from being done before its update has run.
bool FiniteTimeAction::isDone() const { return ticked_ && elapsed_ >= duration_; }

}  // namespace platform
