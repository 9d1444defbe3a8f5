/*
 * Sends widget taps and their sound request through the shared event manager, so widgets need no
 * link to the receivers.
 */
#include "UI/WidgetEvents.h"

#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"

namespace myui {

void postWidgetEvent(const char* key, platform::Ref* object) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

void playSelectSound() {
    // Built on the first call and reused.
    static const std::string path = std::string("kivoResources/") + "alchemy/" + "se/select.mp3";
    event::EventManager::sharedManager()->sendEvent(event::Event::make("se_start", path));
}

}  // namespace myui
