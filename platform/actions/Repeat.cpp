/*
 * Maps overall progress onto consecutive runs of one inner action, restarting it between runs. One
 * update may finish several runs.
 */
#include "platform/actions/Repeat.h"

#include <cmath>

namespace platform {

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action ? action->getDuration() * static_cast<float>(times) : 0),
      inner_(action),
      times_(action ? times : 0) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = new Repeat(action, times);
    a->autorelease();
    return a;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // A null inner action has times_ 0, so this test also guards the pointer.
    if (completed_ < times_ && inner_->isRunning()) inner_->stop();
    FiniteTimeAction::stop();
}

void Repeat::update(float t) {
    Node* target = getTarget();
    if (!target || times_ == 0) return;
    // Holds a reference because the inner update may release this action.
    RefPtr<Repeat> self(this);
    const unsigned long run = getRunCount();
    // Progress counted in whole runs of the inner action.
    const double runs = t >= 1 ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    while (completed_ < times_ && runs >= completed_ + 1) {
        inner_->update(1);
        // The inner update may have stopped or restarted this action, so completed_ may belong to
        // another run.
        if (!isRunning() || getRunCount() != run) return;
        if (inner_->isRunning()) inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    // With 3 times, t = 0.5 is 1.5 runs: one completes and the next gets 0.5.
    if (completed_ < times_) inner_->update(static_cast<float>(runs - completed_));
}

}  // namespace platform
