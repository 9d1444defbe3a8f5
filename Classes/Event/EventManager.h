#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Event/Event.h"
#include "Event/IEventListener.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace event {

/// \brief The process-wide bus: keyed listeners called at once or at the start of the next frame.
///
/// Listeners that change registrations from inside `onEvent`: a delivery calls the listeners that
/// were registered for the key when it started, in registration order, skipping any that were
/// removed before their turn; listeners registered during the delivery (a removed-and-re-added one
/// included) first hear the next event. Every listener of a delivery is retained until it ends, so
/// one that removes itself and loses its last owner is destroyed only after the delivery.
class EventManager : public platform::Ref {
public:
    static EventManager* sharedManager();

    void addListener(const char* key, IEventListener* listener);
    /// Removes the listener from every key.
    void removeListener(IEventListener* listener);
    void removeListener(const char* key, IEventListener* listener);
    void removeAllListener();

    /// Delivers now and releases the caller's reference to `event`.
    void sendEvent(Event* event);
    /// Delivers at the next `execute`, which takes over the caller's reference.
    void sendEventQueue(Event* event);
    /// Delivers the events queued before this call; `dt` is unused. When a listener throws, the
    /// events not yet delivered stay pending for the next call.
    void execute(float dt);
    /// Drops every pending event undelivered.
    void removeQueue();

    /// Number of listeners registered for `key` (0 for an unknown key).
    std::size_t listenerCount(const char* key) const;
    std::size_t pendingCount() const { return queue_.size(); }

private:
    EventManager() = default;

    struct Registration {
        IEventListener* listener;
        platform::RefPtr<platform::Ref> object;
        std::uint64_t serial;
    };
    using List = std::vector<Registration>;

    void deliver(Event* event);
    bool isStillRegistered(const std::string& key, std::uint64_t serial) const;

    std::unordered_map<std::string, List> listeners_;
    std::vector<Event*> queue_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace event
