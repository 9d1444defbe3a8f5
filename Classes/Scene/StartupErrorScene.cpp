/*
 * Stands in for the normal start when the save data failed to load. Creation first has the data
 * manager set the save aside, and the outcome, held in `kept_`, steers all that follows: a name
 * means the dialog offers a new game or quitting, an empty string leaves quitting alone. The
 * dialog answers through the event bus, so the scene listens only between `onEnter` and `onExit`,
 * or until a new game starts.
 */
#include "Scene/StartupErrorScene.h"

#include <exception>
#include <filesystem>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "GameInitializer.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Model/GlobalEntity.h"
#include "Model/_SystemText.h"
#include "Scene/InitializeScene.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"

namespace scene {

namespace {

const char* reasonKey(manager::SaveDataError::Kind kind) {
    switch (kind) {
        case manager::SaveDataError::Kind::Damaged: return "startup.save.damaged";
        case manager::SaveDataError::Kind::NotASave: return "startup.save.not_a_save";
        case manager::SaveDataError::Kind::Unreadable: break;
    }
    // `Unreadable` breaks out of the switch to share this text with a value outside the enum, so
    // the result is never null.
    return "startup.save.unreadable";
}

}  // namespace

StartupErrorScene* StartupErrorScene::create(manager::SaveDataError::Kind kind) {
    auto* scene = new StartupErrorScene();
    scene->init(kind);
    scene->autorelease();
    return scene;
}

void StartupErrorScene::init(manager::SaveDataError::Kind kind) {
    kind_ = kind;
    try {
        // If this throws, `kept_` stays empty, and that is the only record of the failure that
        // `onEnter` and `onEvent` consult.
        const std::string path = manager::DataManager::sharedManager()->setAsideGameData();
        kept_ = std::filesystem::path(path).filename().string();
    } catch (const std::exception& error) {
        // The save stays where it is; a new game is then not offered over it.
        PLATFORM_LOG_ERROR("StartupErrorScene: %s", error.what());
    }
    if (platform::Sprite* image = platform::Sprite::create("init.png")) {
        image->setAnchorPoint(platform::Point(0, 0));
        const int height = model::GlobalEntity::getIntegerObject("display_4inch_height");
        // The image moves up by half the height beyond 480: a stored 568 gives (568 - 480) / 2 =
        // 44, while 0 or less gives 0.
        image->setPosition(platform::Point(0, static_cast<float>(height > 0 ? (height - 480) / 2 : 0)));
        addChild(image);
    }
}

void StartupErrorScene::onEnter() {
    BaseScene::onEnter();
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->addListener(layer::InfoDialogLayer::kOkKey, this);
    bus->addListener(layer::InfoDialogLayer::kCancelKey, this);
    scheduleUpdate();
    const bool kept = !kept_.empty();
    layer::InfoDialogLayer* dialog =
        kept ? layer::InfoDialogLayer::create() : layer::InfoDialogLayer::createSingle();
    if (!dialog) return;
    dialog->setTitle(model::_SystemText::get("startup.save.title"));
    dialog->setBody(kept ? model::_SystemText::get("startup.save.kept", model::_SystemText::get(reasonKey(kind_)),
                                                   kept_.c_str())
                         : model::_SystemText::get("startup.save.not_kept",
                                                   model::_SystemText::get(reasonKey(kind_))));
    if (kept) {
        dialog->setOKLabel(model::_SystemText::get("startup.save.new_game"));
        dialog->setCancelLabel(model::_SystemText::get("startup.save.quit"));
    } else {
        dialog->setOKLabel(model::_SystemText::get("startup.save.quit"));
    }
    dialog->show();
}

void StartupErrorScene::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    unscheduleUpdate();
    BaseScene::onExit();
}

void StartupErrorScene::onEvent(event::Event* event) {
    const std::string key = event->getKey();
    // The single-button dialog also reports OK, so the key alone cannot mean "new game"; with
    // `kept_` empty, both keys quit.
    if (key == layer::InfoDialogLayer::kOkKey && !kept_.empty()) {
        startNewGame();
    } else {
        platform::Application::getInstance().requestQuit();
    }
}

void StartupErrorScene::startNewGame() {
    // Unsubscribing comes first, so a later dialog event cannot start a second game or quit during
    // the scene change. `onExit` removes the listener again.
    event::EventManager::sharedManager()->removeListener(this);
    try {
        GameInitializer::init();
    } catch (const manager::SaveDataError& error) {
        PLATFORM_LOG_ERROR("StartupErrorScene: the new save failed too: %s", error.what());
        // The replacement scene carries the new error's kind and goes through `init` again, which
        // makes another attempt to set the save aside.
        platform::Director::getInstance().replaceScene(create(error.kind()));
        return;
    } catch (const std::exception& error) {
        PLATFORM_LOG_ERROR("StartupErrorScene: the game cannot start: %s", error.what());
        platform::Application::getInstance().requestQuit();
        return;
    }
    platform::Director::getInstance().replaceScene(GameInitializer::makeFirstScene());
}

}  // namespace scene
