#pragma once

#include "platform/actions/Action.h"
#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Runs an action again and again until stopped; never done.
///
/// Time left over when a run ends starts the next run; an inner action of no duration runs once
/// per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace platform
