/*
 * Places the target at its recorded start plus a share of the offset, computed afresh on each
 * update so that rounding doesn't build up.
 */
#include "platform/actions/MoveBy.h"

#include "platform/scene/Node.h"

namespace platform {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy(duration, delta);
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) target->setPosition(start_ + delta_ * t);
}

}  // namespace platform
