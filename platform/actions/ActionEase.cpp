/*
 * Passes start, stop and progress on to an inner action, with the progress bent by `ease`.
 */
#include "platform/actions/ActionEase.h"

namespace platform {

ActionEase::ActionEase(FiniteTimeAction* action) : FiniteTimeAction(action ? action->getDuration() : 0), inner_(action) {}

void ActionEase::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    FiniteTimeAction::stop();
}

void ActionEase::update(float t) {
    // The end skips the curve, so rounding there cannot leave the inner action short of 1.
    if (inner_ && getTarget()) inner_->update(t >= 1 ? 1.0f : ease(t));
}

}  // namespace platform
