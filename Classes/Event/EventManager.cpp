/*
 * Keeps listeners in one list per key and delivers events to them, either at once or from a queue
 * that is emptied by the frame call. Both routes take over the caller's reference and meet in the
 * same delivery step, which walks a copy of the list and checks each entry against the live one.
 * Serial numbers tell one registration from a later one of the same listener.
 */
#include "Event/EventManager.h"

#include <algorithm>
#include <utility>

namespace event {

EventManager* EventManager::sharedManager() {
    // Lives until the process ends: listeners and screens reach it from their destructors.
    static EventManager* instance = new EventManager();
    return instance;
}

void EventManager::addListener(const char* key, IEventListener* listener) {
    if (!key || !listener) return;
    List& list = listeners_[key];
    // A repeated registration is ignored, so a listener appears at most once per key and the
    // removal methods can stop at the first match.
    for (const Registration& r : list) {
        if (r.listener == listener) return;
    }
    platform::Ref* object = listener->ccObject();
    if (!object) return;
    list.push_back(Registration{listener, platform::RefPtr<platform::Ref>(object), nextSerial_++});
}

void EventManager::removeListener(IEventListener* listener) {
    // Registrations are moved out before they are released: the last release may destroy the
    // listener, whose destructor may call back into the bus.
    std::vector<Registration> removed;
    for (auto& [key, list] : listeners_) {
        auto it = std::find_if(list.begin(), list.end(),
                               [listener](const Registration& r) { return r.listener == listener; });
        if (it != list.end()) {
            removed.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void EventManager::removeListener(const char* key, IEventListener* listener) {
    if (!key) return;
    auto found = listeners_.find(key);
    if (found == listeners_.end()) return;
    List& list = found->second;
    auto it = std::find_if(list.begin(), list.end(),
                           [listener](const Registration& r) { return r.listener == listener; });
    if (it == list.end()) return;
    // The reference held here is dropped on return, after the erase has finished with the list.
    Registration removed = std::move(*it);
    list.erase(it);
}

void EventManager::removeAllListener() {
    // The map is already empty when the old registrations are released on return, so a listener's
    // destructor that calls back finds nothing to remove.
    auto old = std::move(listeners_);
    listeners_.clear();
}

bool EventManager::isStillRegistered(const std::string& key, std::uint64_t serial) const {
    auto found = listeners_.find(key);
    if (found == listeners_.end()) return false;
    for (const Registration& r : found->second) {
        // The serial is compared, not the pointer: a listener removed as 4 and added again as 9 no
        // longer matches the 4 in a running delivery's copy.
        if (r.serial == serial) return true;
    }
    return false;
}

void EventManager::deliver(Event* event) {
    const std::string key = event->getKey();
    auto found = listeners_.find(key);
    if (found == listeners_.end() || found->second.empty()) return;
    // Listeners may add or remove registrations during the loop, which would invalidate iterators
    // into the live list.
    const List snapshot = found->second;
    for (const Registration& r : snapshot) {
        if (!isStillRegistered(key, r.serial)) continue;
        r.listener->onEvent(event);
    }
}

void EventManager::sendEvent(Event* event) {
    if (!event) return;
    // The caller's reference goes even when a listener throws.
    const platform::RefPtr<Event> owned = platform::RefPtr<Event>::adopt(event);
    deliver(event);
}

void EventManager::sendEventQueue(Event* event) {
    if (!event) return;
    // The raw pointer carries the caller's reference until execute or removeQueue gives it up.
    queue_.push_back(event);
}

void EventManager::execute(float) {
    if (queue_.empty()) return;
    std::vector<Event*> detached;
    // Swapping leaves the queue empty, so events that listeners queue during this loop wait for
    // the next call.
    detached.swap(queue_);
    std::size_t next = 0;
    try {
        while (next < detached.size()) {
            // The index moves on before delivery, so an event whose listener throws is not
            // repeated. If B of A, B, C throws, the index is 2 and only C returns to the queue.
            const platform::RefPtr<Event> owned = platform::RefPtr<Event>::adopt(detached[next++]);
            deliver(owned.get());
        }
    } catch (...) {
        // A listener threw: the events behind it are not lost but wait, ahead of any queued since.
        queue_.insert(queue_.begin(), detached.begin() + static_cast<std::ptrdiff_t>(next), detached.end());
        throw;
    }
}

void EventManager::removeQueue() {
    std::vector<Event*> pending;
    // The queue is emptied before the releases, since a payload's destructor may reach the bus
    // again.
    pending.swap(queue_);
    for (Event* event : pending) event->release();
}

std::size_t EventManager::listenerCount(const char* key) const {
    if (!key) return 0;
    auto found = listeners_.find(key);
    return found == listeners_.end() ? 0 : found->second.size();
}

}  // namespace event
