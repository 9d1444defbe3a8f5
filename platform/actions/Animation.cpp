/*
 * Builds a frame list whose duration is worked out on each call, so later additions count.
 */
#include "platform/actions/Animation.h"

#include <algorithm>

namespace platform {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // A negative delay becomes 0.
    auto* a = new Animation(std::max(0.0f, delayPerUnit), loops);
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->autorelease();
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are skipped and add no time.
    if (frame) frames_.emplace_back(frame);
}

float Animation::getDuration() const { return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_); }

}  // namespace platform
