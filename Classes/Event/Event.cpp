/*
 * Builds bus events that own a copy of their key and one reference to their payload. The factories
 * all end in the one that takes an explicit time, and the others fill in the current Unix time.
 */
#include "Event/Event.h"

#include <cstring>

#include "platform/base/Clock.h"
#include "platform/base/Values.h"

namespace event {

// A null key becomes an empty one, since std::string cannot be built from null.
Event::Event(const char* key, platform::Ref* object, long time)
    : key_(key ? key : ""), object_(object), time_(time) {
    if (object_) object_->retain();
}

Event::~Event() {
    if (object_) object_->release();
}

Event* Event::make(const char* key) { return make(key, nullptr); }

Event* Event::make(const char* key, platform::Ref* object) {
    return make(key, object, static_cast<long>(platform::Clock::unixTime()));
}

Event* Event::make(const char* key, const std::string& text) {
    auto* payload = new platform::String(text);
    Event* event = make(key, payload);
    // The event has retained the payload by now, so dropping the creation reference leaves the
    // event as its owner.
    payload->release();
    return event;
}

Event* Event::make(const char* key, platform::Ref* object, long time) {
    return new Event(key, object, time);
}

const char* Event::getKey() const { return key_.c_str(); }

platform::Ref* Event::getObject() const { return object_; }

void Event::setObject(platform::Ref* object) {
    if (object == object_) return;
    // Retaining first matters when the old payload holds the last reference to the new one.
    if (object) object->retain();
    if (object_) object_->release();
    object_ = object;
}

long Event::getTime() const { return time_; }

bool Event::isEqualKey(const char* key) const { return key && key_ == key; }

}  // namespace event
