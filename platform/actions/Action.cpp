/*
 * Tracks the target and run count by which others tell whether an action runs.
 */
#include "platform/actions/Action.h"

namespace platform {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runs_;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

}  // namespace platform
