/*
 * Turns a start request from the event bus into a ScriptRunner run, dropping requests without a
 * usable name; the result of run() is not passed back to the sender.
 */
#include "Util/ScriptStartListener.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"

namespace util {

void ScriptStartListener::install() {
    // Lives for the process; a bus emptied in between (tests) is given it again.
    static ScriptStartListener* listener = new ScriptStartListener();
    event::EventManager* bus = event::EventManager::sharedManager();
    // Removing before adding keeps a single registration when install() is called again, so one
    // request does not reach this listener twice.
    bus->removeListener(kStartEvent, listener);
    bus->addListener(kStartEvent, listener);
}

void ScriptStartListener::onEvent(event::Event* event) {
    auto* name = event ? platform::dyncast<platform::String>(event->getObject()) : nullptr;
    if (!name || name->str().empty()) {
        PLATFORM_LOG_WARN("ScriptStartListener: a script start without a script name");
        return;
    }
    ScriptRunner::shared()->run(name->str());
}

}  // namespace util
