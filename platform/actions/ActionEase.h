#pragma once

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/RefPtr.h"

namespace platform {

/// \brief Runs an inner action with its progress passed through an easing curve.
class ActionEase : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// The curve: maps progress 0…1 to eased progress (0 → 0, 1 → 1).
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(FiniteTimeAction* action);

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace platform
