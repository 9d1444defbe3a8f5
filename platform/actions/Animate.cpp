/*
 * Turns progress from 0 to 1 into a frame index and shows that frame on the target sprite.
 * Starting may save the frame on display, and stopping puts it back.
 */
#include "platform/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Sprite.h"

namespace platform {

// The duration is read once here, so frames or loops changed later don't alter it.
Animate::Animate(Animation* animation)
    : FiniteTimeAction(animation ? animation->getDuration() : 0), animation_(animation) {}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // No index equals -1, so the first update always sets a frame.
    shown_ = -1;
    auto* sprite = dyncast<Sprite>(target);
    original_ = sprite && animation_ && animation_->getRestoreOriginalFrame() ? sprite->displayFrame() : nullptr;
}

void Animate::stop() {
    if (auto* sprite = dyncast<Sprite>(getTarget()); sprite && original_) sprite->setDisplayFrame(original_.get());
    original_ = nullptr;
    FiniteTimeAction::stop();
}

void Animate::update(float t) {
    auto* sprite = dyncast<Sprite>(getTarget());
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const auto n = static_cast<int>(frames.size());
    const unsigned loops = std::max(1u, animation_->getLoops());
    // Within the current loop; the very end shows the last frame.
    double inLoop = t >= 1 ? 1.0 : std::fmod(static_cast<double>(t) * loops, 1.0);
    // With 4 frames and 2 loops, t = 0.625 is 1.25 loops, so 0.25 * 4 gives index 1.
    int index = std::min(n - 1, static_cast<int>(inLoop * n));
    if (index != shown_) {
        shown_ = index;
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

}  // namespace platform
