#include "platform/actions/RepeatForever.h"

namespace platform {

namespace {
// A loop far shorter than a frame would otherwise keep the frame from ever ending (a vanishing
// delay gains nothing per run once float rounding swallows it); past this many runs the rest of
// the frame's time is dropped.
constexpr int kMaxRunsPerFrame = 1000;
}  // namespace

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* a = new RepeatForever(action);
    a->autorelease();
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = getTarget();
    if (!target || !inner_) return;
    RefPtr<RepeatForever> self(this);
    const unsigned long run = getRunCount();
    inner_->step(dt);
    if (!isRunning() || getRunCount() != run) return;
    if (inner_->getDuration() <= 0) {
        inner_->startWithTarget(target);
        return;
    }
    for (int runs = 1; inner_->isDone(); ++runs) {
        const double left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (runs >= kMaxRunsPerFrame) return;
        inner_->step(static_cast<float>(left));
        if (!isRunning() || getRunCount() != run) return;
    }
}

}  // namespace platform
