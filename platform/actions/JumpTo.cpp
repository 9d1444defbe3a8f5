/*
 * Moves a node in a straight line from where it stood at the start and adds a hop height on top.
 */
#include "platform/actions/JumpTo.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace platform {

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    auto* a = new JumpTo(duration, position, height, jumps);
    a->autorelease();
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // Each hop is a parabola 0 → height → 0; t = 1 lands exactly on the end point.
    float frac = t >= 1 ? 0 : std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The factor 4 makes the peak equal height_: with 2 jumps, t = 0.25 gives frac 0.5 and 4 *
    // 0.25 = 1.
    const float lift = height_ * 4 * frac * (1 - frac);
    const Point delta = end_ - start_;
    target->setPosition(start_.x + delta.x * t, start_.y + delta.y * t + lift);
}

}  // namespace platform
