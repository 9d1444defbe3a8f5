/*
 * Holds the pointers handed over by Ref::autorelease until drain gives up one reference per entry,
 * so an object added twice is released twice.
 */
#include "platform/base/AutoreleasePool.h"

#include <algorithm>
#include <utility>

#include "platform/base/Ref.h"

namespace platform {

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Emptying the member first lets a destructor add objects during the loop without invalidating
    // its iterators.
    std::vector<Ref*> batch = std::move(objects_);
    objects_.clear();
    for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace platform
