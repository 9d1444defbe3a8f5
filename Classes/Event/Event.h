#pragma once

#include <ctime>
#include <string>

#include "platform/base/Ref.h"

namespace event {

/// \brief One posted bus event: a text key, an optional payload and its creation time.
///
/// The key text is copied: scripts post with keys their interpreter owns, and a listener that
/// retains the event may read the key after that string is gone.
class Event : public platform::Ref {
public:
    ~Event() override;

    /// Each factory returns an event with one reference that the caller hands to the bus; it is
    /// not autoreleased.
    static Event* make(const char* key);
    static Event* make(const char* key, platform::Ref* object);
    /// The payload is a new platform string holding a copy of `text`.
    static Event* make(const char* key, const std::string& text);
    static Event* make(const char* key, platform::Ref* object, long time);

    static Event* makeEvent(const char* key) { return make(key); }
    static Event* makeEvent(const char* key, platform::Ref* object) { return make(key, object); }
    static Event* makeEvent(const char* key, const std::string& text) { return make(key, text); }
    static Event* makeEvent(const char* key, platform::Ref* object, long time) {
        return make(key, object, time);
    }

    virtual const char* getKey() const;
    virtual platform::Ref* getObject() const;
    /// Retains the new payload and releases the old one.
    virtual void setObject(platform::Ref* object);
    virtual long getTime() const;

    /// Keys are compared by content, never by pointer.
    bool isEqualKey(const char* key) const;

private:
    Event(const char* key, platform::Ref* object, long time);

    std::string key_;
    platform::Ref* object_ = nullptr;
    long time_ = 0;
};

}  // namespace event
