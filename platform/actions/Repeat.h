#pragma once

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Runs an action a fixed number of times in a row.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

}  // namespace platform
