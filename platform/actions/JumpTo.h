#pragma once

#include "platform/actions/FiniteTimeAction.h"
#include "platform/base/Geometry.h"

namespace platform {

/// \brief Moves the target to a position along `jumps` parabolic hops of the given height.
class JumpTo : public FiniteTimeAction {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    JumpTo(float duration, const Point& position, float height, int jumps)
        : FiniteTimeAction(duration), end_(position), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    Point end_;
    float height_;
    int jumps_;
    Point start_;
};

}  // namespace platform
