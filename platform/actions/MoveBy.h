#pragma once

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/Geometry.h"

namespace platform {

/// \brief Moves the target by a fixed offset from where it stood when the action started.
class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Point& getDelta() const { return delta_; }

protected:
    MoveBy(float duration, const Point& delta) : FiniteTimeAction(duration), delta_(delta) {}
    Point delta_;
    Point start_;
};

}  // namespace platform
