#pragma once

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace platform::layout {

class AnimationManager;

/// \brief The action on a document root that advances its animation manager every frame.
class AnimationTicker : public Action {
public:
    static AnimationTicker* create(AnimationManager* manager);

    void step(float dt) override;
    void stop() override;
    bool isDone() const override;

private:
    explicit AnimationTicker(AnimationManager* manager);
    RefPtr<AnimationManager> manager_;
};

}  // namespace platform::layout
