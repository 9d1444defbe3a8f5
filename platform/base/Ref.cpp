/*
 * Deletes an object when its last reference is released, while a process-wide counter follows
 * construction and destruction.
 */
#include "platform/base/Ref.h"

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"

namespace platform {

namespace {
std::int64_t gLiveObjects = 0;
}

Ref::Ref() { ++gLiveObjects; }

Ref::~Ref() { --gLiveObjects; }

void Ref::retain() {
    PLATFORM_ASSERT(referenceCount_ > 0, "retain of a destroyed object");
    ++referenceCount_;
}

void Ref::release() {
    PLATFORM_ASSERT(referenceCount_ > 0, "release of a destroyed object");
    // The assertion only logs, so this return is what stops the unsigned count wrapping from 0 to
    // 4294967295.
    if (referenceCount_ == 0) return;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().addObject(this);
    return this;
}

std::int64_t Ref::liveObjectCount() { return gLiveObjects; }

}  // namespace platform
