#pragma once

#include "platform/actions/Action.h"

namespace platform {

/// \brief An action of a known duration (zero for instant ones such as call backs).
///
/// Elapsed time is kept in double precision so that long sequences of short steps add up to their
/// exact total.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    explicit FiniteTimeAction(float duration);

private:
    float duration_;
    double elapsed_ = 0;
    bool ticked_ = false;
};

}  // namespace platform
