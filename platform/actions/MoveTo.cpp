/*
 * Works out the offset to a fixed end point at each start, then leaves the movement to
 * MoveBy::update.
 */
#include "platform/actions/MoveTo.h"

#include "platform/scene/Node.h"

namespace platform {

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo(duration, position);
    a->autorelease();
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

}  // namespace platform
