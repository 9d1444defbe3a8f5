#pragma once

#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

/// \brief A list of sprite frames shown one after another, each for the same time.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    /// Whether the sprite shows its previous frame again when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    /// Frames × delay × loops.
    float getDuration() const;

private:
    Animation(float delay, unsigned loops) : delay_(delay), loops_(loops) {}
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_;
    unsigned loops_;
    bool restore_ = false;
};

}  // namespace platform
