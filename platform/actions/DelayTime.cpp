/*
 * Creates an autoreleased action that only lets its duration pass.
 */
#include "platform/actions/DelayTime.h"

namespace platform {

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime(duration);
    a->autorelease();
    return a;
}

}  // namespace platform
