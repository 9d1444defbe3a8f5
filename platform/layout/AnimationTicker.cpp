#include "platform/layout/AnimationTicker.h"

#include "platform/layout/AnimationManager.h"

namespace platform::layout {

AnimationTicker::AnimationTicker(AnimationManager* manager) : manager_(manager) {}

AnimationTicker* AnimationTicker::create(AnimationManager* manager) {
    auto* t = new AnimationTicker(manager);
    t->setTag(AnimationManager::kActionTag);
    t->autorelease();
    return t;
}

void AnimationTicker::step(float dt) {
    RefPtr<AnimationManager> keep = manager_;
    keep->advance(dt);
}

void AnimationTicker::stop() {
    // Stopping the root's actions (or cleaning the root up) ends the running sequence as well.
    if (manager_) manager_->onDriverStopped(this);
    Action::stop();
}

bool AnimationTicker::isDone() const { return !manager_->isRunning(); }

}  // namespace platform::layout
