/*
 * Takes the script name that an earlier screen stored, starts that script and falls back to the
 * city when this fails. Entering sets up the menu, the header and the finish listener before
 * startScript. Leaving removes the listener and the children again.
 */
#include "Scene/EventScene.h"

#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Model/GlobalEntity.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scene {

EventScene* EventScene::create() {
    auto* scene = new EventScene();
    scene->autorelease();
    return scene;
}

EventScene::~EventScene() = default;

void EventScene::onEnter() {
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(static_cast<layer::SelectIndex>(0));
        addChild(menu, 100);
        menu->setEnable(false);
        setGlobalMenu(menu);
    }
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    addBanner();
    initEvent();
    // Comes after the menu and the listener are in place: leaveForCity goes through the menu, and
    // startScript can send the finish event itself.
    startScript();
    BaseScene::onEnter();
}

void EventScene::onExit() {
    cleanupEvent();
    removeAllChildrenWithCleanup(true);
    BaseScene::onExit();
}

void EventScene::initEvent() {
    event::EventManager::sharedManager()->addListener(util::ScriptRunner::kFinishEvent, this);
}

void EventScene::cleanupEvent() { event::EventManager::sharedManager()->removeListener(this); }

void EventScene::startScript() {
    const char* stored = model::GlobalEntity::getStringObject(kScriptKey);
    // The copy keeps the name usable for the error message after the stored entry is removed.
    const std::string key = stored ? stored : "";
    if (key.empty()) {
        model::GlobalEntity::removeObject(kScriptKey);
        // Whoever waits for a script to end still hears a finish, here with an empty name because
        // none ran.
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make(util::ScriptRunner::kFinishEvent, platform::String::create("")));
        leaveForCity("no script was named");
        return;
    }
    const bool started = util::ScriptRunner::shared()->run(key);
    // Removed whether or not the script started, so that a later visit does not find the same name
    // again.
    model::GlobalEntity::removeObject(kScriptKey);
    if (!started) leaveForCity(("the script \"" + key + "\" could not be started").c_str());
}

void EventScene::leaveForCity(const char* why) {
    // The menu is disabled and nothing here moves on by itself: without a script the player
    // would be stuck until the game is restarted.
    PLATFORM_LOG_ERROR("EventScene: %s; going to the city", why);
    if (layer::GlobalMenuLayer* menu = getGlobalMenu()) menu->changeScene(layer::IndexCity, true);
}

void EventScene::bindScriptValue(lua_State* L) {
    platform::lua::LuaTypeRegistry::pushObject(L, getChildByTag(kSpriteTag), "Sprite");
    platform::lua::LuaEngine::setGlobalRaw(L, "sp1");
}

void EventScene::onEvent(event::Event*) {}

}  // namespace scene
