/*
 * Works out whether the lesson is on from two tutorial flags and passes its progress on as events.
 * It runs while 15 is cleared and 16 is not.
 */
#include "UI/EquipmentTutorial.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/SelectIndexObject.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"

namespace myui {

bool EquipmentTutorial::isRunning() {
    return model::_UserTutorial::isClear(kStarted) && !model::_UserTutorial::isClear(kDone);
}

void EquipmentTutorial::report(int step) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(util::ScriptRunner::kCallEvent, platform::Integer::create(step)));
}

void EquipmentTutorial::finish() {
    // Cleared before the scene change is queued, so the lesson has already ended when the change
    // is handled.
    model::_UserTutorial::clear(kDone);
    event::EventManager::sharedManager()->sendEventQueue(
        event::Event::make(scene::SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexAlchemy)));
}

}  // namespace myui
