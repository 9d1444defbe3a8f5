#include "Util/ScriptStartRelay.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"

namespace util {

ScriptStartRelay* ScriptStartRelay::shared() {
    static ScriptStartRelay* relay = new ScriptStartRelay();
    return relay;
}

void ScriptStartRelay::install() {
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->removeListener(kStartEvent, shared());
    bus->addListener(kStartEvent, shared());
}

void ScriptStartRelay::uninstall() { event::EventManager::sharedManager()->removeListener(kStartEvent, shared()); }

void ScriptStartRelay::onEvent(event::Event* event) {
    auto* name = event ? platform::dyncast<platform::String>(event->getObject()) : nullptr;
    if (!name) return;
    // A name without a row is logged by the runner; the screen goes on without its script.
    ScriptRunner::shared()->run(name->str());
}

}  // namespace util
