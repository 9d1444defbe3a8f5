#include "platform/actions/RepeatForever.h"

namespace platform {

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
    inner_->step(dt);
    if (!isRunning()) return;
    if (inner_->getDuration() <= 0) {
        inner_->startWithTarget(target);
        return;
    }
    while (inner_->isDone()) {
        const double left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        inner_->step(static_cast<float>(left));
        if (!isRunning()) return;
    }
}

}  // namespace platform
