/*
 * Creates autoreleased touches and shifts their locations, so a delta spans the latest move.
 */
#include "platform/input/Touch.h"

namespace platform {

Touch* Touch::create(int id, const Point& location) {
    auto* t = new Touch(id, location);
    t->autorelease();
    return t;
}

void Touch::moveTo(const Point& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace platform
