#pragma once

#include "platform/base/Ref.h"

namespace event {

class Event;

/// \brief What every bus listener implements beside its platform base.
class IEventListener {
public:
    virtual ~IEventListener() = default;

    /// The listener's own platform object; the bus retains it while it is registered.
    virtual platform::Ref* ccObject() = 0;
    /// Called once per delivered event of a registered key. The event is the bus's: retain it to
    /// keep it beyond the call.
    virtual void onEvent(Event* event) = 0;
};

}  // namespace event
