/*
 * Plays a new player's opening as a chain of events. onEnter shows the story text, its finish
 * event removes the text and starts the script, and the script's finish event stores the cleared
 * step. Listening lasts from onEnter to onExit, and the item picture is kept in a member so that
 * it can be handed to Lua when a script asks for its values.
 */
#include "Scene/OpeningTutorialScene.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_Item.h"
#include "Model/_UserTutorial.h"
#include "UI/OpeningText.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Director.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scene {

OpeningTutorialScene* OpeningTutorialScene::create() {
    auto* scene = new OpeningTutorialScene();
    scene->autorelease();
    return scene;
}

OpeningTutorialScene::~OpeningTutorialScene() = default;

void OpeningTutorialScene::onEnter() {
    // The menu is invisible but needed: the running screen's global menu is what answers
    // scene-change events.
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(static_cast<layer::SelectIndex>(0));
        addChild(menu, 100);
        menu->setVisible(false);
        setGlobalMenu(menu);
    }
    if (myui::OpeningText* text = myui::OpeningText::create()) {
        const platform::Size window = platform::Director::getInstance().getWinSize();
        text->setPosition(platform::Point(window.width * 0.5f, window.height * 0.5f));
        addChild(text);
        // A plain pointer, valid only while the text is a child. Wherever the text is removed, the
        // pointer is cleared right after.
        openingText_ = text;
    }
    scheduleUpdate();
    initEvent();
    BaseScene::onEnter();
    // Fetched before startTutorial can run below, because bindScriptValue hands this sprite to
    // Lua. Without item 1 it stays null.
    if (model::_Item::ptr item = model::_Item::findOne(1)) itemSprite_ = item->getItemSprite();
    event::EventManager::sharedManager()->sendEvent(event::Event::make("bgm_start", std::string("alchemy/") + kMusic));
    if (!openingText_) {
        // Without the story's layout the player would face an empty screen: go on with the script.
        startTutorial();
    }
}

void OpeningTutorialScene::onExit() {
    // Listening ends first, so a finish event raised while the screen is being taken down cannot
    // start the script on it.
    cleanupEvent();
    itemSprite_ = nullptr;
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    openingText_ = nullptr;
    BaseScene::onExit();
}

void OpeningTutorialScene::initEvent() {
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->addListener(myui::OpeningText::kFinishEvent, this);
    bus->addListener(util::ScriptRunner::kFinishEvent, this);
}

void OpeningTutorialScene::cleanupEvent() { event::EventManager::sharedManager()->removeListener(this); }

void OpeningTutorialScene::startTutorial() {
    util::ScriptRunner* runner = util::ScriptRunner::shared();
    // The box settings live in the shared runner, so they are made before the script starts and
    // not left to whatever was set earlier.
    runner->setMsgBoxModal(true);
    // Transparent, yet the backdrop still takes every touch.
    runner->setMsgBoxOpacity(0);
    runner->setMsgBoxPos(getMessageOrigin());
    runner->run(kScript);
}

void OpeningTutorialScene::bindScriptValue(lua_State* L) {
    platform::lua::LuaTypeRegistry::pushObject(L, itemSprite_.get(), "Sprite");
    platform::lua::LuaEngine::setGlobalRaw(L, "itemSp");
}

void OpeningTutorialScene::onEvent(event::Event* event) {
    if (!event) return;
    if (event->isEqualKey(myui::OpeningText::kFinishEvent)) {
        if (openingText_) {
            openingText_->removeFromParentAndCleanup(true);
            openingText_ = nullptr;
        }
        startTutorial();
    } else if (event->isEqualKey(util::ScriptRunner::kFinishEvent)) {
        // A repeated finish, or a player who cleared this step before, causes no second write.
        if (model::_UserTutorial::isClear(kTutorialOpening)) return;
        marrowdin::Transaction done(manager::DataManager::sharedManager()->getGameDataConnection());
        model::_UserTutorial::clear(kTutorialOpening);
        done.commit();
    }
}

}  // namespace scene
