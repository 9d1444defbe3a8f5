/*
 * Turns a screen name into a queued scene-change event and sees that it is answered. post
 * registers a request as listener for that event, holding the very payload it queues. When the
 * event arrives, the request knows it by that payload, stops listening, and then either leaves the
 * change to the running screen's menu or carries it out through SceneChanger.
 */
#include "Scene/SceneChangeRequest.h"

#include <utility>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/SelectIndexObject.h"
#include "Model/GlobalEntity.h"
#include "Scene/BaseScene.h"
#include "Scene/SceneChanger.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"

namespace scene {

namespace {

// Names are matched exactly, including case, and two names may share an index, as "etc" and
// "other" do. knownNames lists them in this order.
const std::pair<const char*, layer::SelectIndex> kNames[] = {
    {"city", layer::IndexCity},       {"shop", layer::IndexCityShop},
    {"adventure", layer::IndexAdventure}, {"alchemy", layer::IndexAlchemy},
    {"myshop", layer::IndexMyShop},   {"book", layer::IndexBook},
    {"etc", layer::IndexEtc},         {"other", layer::IndexEtc},
    {"adventure_map", layer::IndexAdventureMap},
    {"event", layer::IndexEvent},
    // The alchemy screen with its equipment view open.
    {"equipment", layer::IndexAlchemy},
};

}  // namespace

bool SceneChangeRequest::indexForName(const std::string& name, layer::SelectIndex* out) {
    for (const auto& [text, index] : kNames) {
        if (name == text) {
            // The output pointer may be null when only the yes or no matters; it is left untouched
            // for an unknown name.
            if (out) *out = index;
            return true;
        }
    }
    return false;
}

std::string SceneChangeRequest::knownNames() {
    std::string names;
    for (const auto& entry : kNames) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}

bool SceneChangeRequest::post(const std::string& screenName, bool fade) {
    layer::SelectIndex index;
    if (!indexForName(screenName, &index)) {
        PLATFORM_LOG_ERROR("SceneChangeRequest: unknown screen name \"%s\"", screenName.c_str());
        return false;
    }
    // Set only after the name was accepted, so a refused request leaves no flag behind for a later
    // visit to alchemy.
    if (screenName == "equipment") model::GlobalEntity::setBooleanObject(true, kOpenEquipmentKey);
    layer::SelectIndexObject* payload = layer::SelectIndexObject::create(index, fade);
    auto* request = new SceneChangeRequest(payload);
    event::EventManager::sharedManager()->addListener(SceneChanger::kSceneChangeKey, request);
    // The bus holds the request from now on.
    request->release();
    event::EventManager::sharedManager()->sendEventQueue(event::Event::make(SceneChanger::kSceneChangeKey, payload));
    return true;
}

void SceneChangeRequest::onEvent(event::Event* event) {
    if (!event || event->getObject() != payload_.get()) return;
    // The bus holds this request, so removing it may end its life. The lines below use no member.
    event::EventManager::sharedManager()->removeListener(this);
    auto* running = platform::dyncast<BaseScene>(platform::Director::getInstance().getRunningScene());
    if (running && running->getGlobalMenu()) return;
    SceneChanger::handleSceneChangeEvent(event);
}

}  // namespace scene
