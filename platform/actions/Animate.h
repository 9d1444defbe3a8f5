#pragma once

#include "platform/actions/Animation.h"
#include "platform/actions/FiniteTimeAction.h"

namespace platform {

/// \brief Plays an animation on a sprite target (other targets are left alone).
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }
    /// Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace platform
