/*
 * Shows the title screen and decides from the player's tutorial records where the start tap leads.
 * create builds the whole screen through init, and the layout loader fills the members and
 * connects the start control through the three binding callbacks at the end. The tap then takes
 * one of two ways out: it replaces the scene directly with a loading screen, or it sends a
 * scene-change event for the hidden menu to answer.
 */
#include "Scene/OpeningScene.h"

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Layer/VersionUpInfoDialog.h"
#include "Manager/SoundManager.h"
#include "Model/GlobalEntity.h"
#include "Model/_SystemText.h"
#include "Model/_UserExt.h"
#include "Model/_UserTutorial.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChanger.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "Util/Util.h"
#include "platform/app/Director.h"

namespace scene {

namespace {

bool cleared(int n) { return model::_UserTutorial::isClear(n); }

}  // namespace

// The screen is built here and not in onEnter. Because onExit removes the children and onEnter
// does not rebuild them, an instance serves one visit only.
OpeningScene* OpeningScene::create() {
    auto* scene = new OpeningScene();
    scene->autorelease();
    scene->init();
    return scene;
}

OpeningScene::~OpeningScene() = default;

void OpeningScene::init() {
    analytics::GA::sendView("opening");
    if (platform::Node* root = loadKIVO(kLayoutPath, myui::createCustomClassLibrary())) {
        root->setPosition(platform::Point(0, 0));
        addChild(root);
    }
    scheduleUpdate();
    manager::SoundManager::sharedManager()->mute(false);
    // Hidden: it is only here to carry out the scene changes this screen posts.
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(static_cast<layer::SelectIndex>(0));
        addChild(menu, 100);
        menu->setVisible(false);
        setGlobalMenu(menu);
    }
    if (bgSprite_) {
        // Half the height difference centres the picture: a visible height of 480 gives (480 -
        // 568) * 0.5 = -44, while 668 gives +50.
        const float visibleHeight = platform::Director::getInstance().getVisibleSize().height;
        bgSprite_->setPosition(platform::Point(0, (visibleHeight - kPictureHeight) * 0.5f));
    }
    showId();
}

void OpeningScene::showId() {
    if (!idText_) return;
    model::_UserExt::ptr ext = model::_UserExt::get();
    // A player without a record or an id sees no label at all, rather than the id text with a gap
    // in it.
    if (!ext || ext->display_id.empty()) {
        idText_->setVisible(false);
        return;
    }
    idText_->setString(model::_SystemText::get("common.user.id", ext->display_id.c_str()));
    idText_->setVisible(true);
}

void OpeningScene::onEnter() {
    BaseScene::onEnter();
    if (util::Util::isAppUpdate()) {
        if (layer::VersionUpInfoDialog* dialog = layer::VersionUpInfoDialog::create()) dialog->show();
    }
}

void OpeningScene::onExit() {
    unscheduleUpdate();
    removeAllChildrenWithCleanup(true);
    bgSprite_ = nullptr;
    idText_ = nullptr;
    BaseScene::onExit();
}

void OpeningScene::update(float) {}

// The order of the tests is the rule, and it does not follow the step numbers. With 1, 2, 4 and 5
// cleared and 11 open, row 3 is passed over and an open step 6 gives row 4, alchemy. With 1 to 10
// cleared and 11 open, row 5 decides.
OpeningScene::Resume OpeningScene::resumeFor() {
    Resume r;
    auto pick = [&r](int row, layer::SelectIndex index) {
        r.row = row;
        r.index = index;
        return r;
    };
    if (!cleared(1)) return pick(1, layer::IndexCity);
    if (!cleared(2) || !cleared(4) || !cleared(5)) return pick(2, layer::IndexMyShop);
    // Stands ahead of the tests for steps 6 to 9, so once 11 is cleared an open 12 or 13 wins over
    // any of those.
    if (cleared(11) && (!cleared(12) || !cleared(13))) return pick(3, layer::IndexMyShop);
    if (!cleared(6)) return pick(4, layer::IndexAlchemy);
    if (cleared(10) && !cleared(11)) return pick(5, layer::IndexAlchemy);
    if (!cleared(7)) return pick(6, layer::IndexCity);
    if (cleared(13) && !cleared(14)) return pick(7, layer::IndexCity);
    if (!cleared(8)) return pick(8, layer::IndexCityShop);
    if (!cleared(9)) return pick(9, layer::IndexAdventure);
    if (!cleared(10)) return pick(10, layer::IndexAdventureMap);
    return r;
}

void OpeningScene::postSceneChange(layer::SelectIndex index) {
    // Sent with sendEvent, not queued: this screen's update does not run the queue, so a queued
    // change would go unanswered while the title is showing.
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index, true)));
}

void OpeningScene::gotoTutorial() {
    const Resume resume = resumeFor();
    // Row 1 names its scene directly and ignores the index that came with the row.
    if (resume.row == 1) {
        platform::Director::getInstance().replaceScene(LoadingScene::sceneWithNextSceneTransition(Scenes::OpeningTutorial));
        return;
    }
    if (resume.row == 10) {
        // The tutorial's first adventure is always the first area of the first dungeon.
        model::GlobalEntity::setIntegerObject(1, "dungeonId");
        model::GlobalEntity::setIntegerObject(1, "areaId");
    }
    // No row applies only when every step up to 13 is cleared, which the start tap rules out;
    // the city is where such a player belongs.
    postSceneChange(resume.row == 0 ? layer::IndexCity : resume.index);
}

void OpeningScene::onTouchGameStart() {
    if (started_) return;
    started_ = true;
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->sendEvent(event::Event::make("bgm_stop"));
    bus->sendEvent(event::Event::make("se_start", std::string(kSelectSound)));
    if (!cleared(14)) {
        gotoTutorial();
        return;
    }
    // Only the gap between 15 and 16 leads to alchemy. With both open, or both cleared, the player
    // goes to the city.
    if (cleared(15) && !cleared(16)) {
        postSceneChange(layer::IndexAlchemy);
        return;
    }
    platform::Director::getInstance().replaceScene(LoadingScene::sceneWithNextSceneTransition(Scenes::City));
}

bool OpeningScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma operator discards the macro's value, so a known name is reported as taken whatever
    // the binding yields.
    if (name == "bgSprite") return MYUI_BIND_MEMBER(bgSprite_, node), true;
    if (name == "idText") return MYUI_BIND_MEMBER(idText_, node), true;
    return false;
}

platform::layout::MenuHandler OpeningScene::onResolveMenuItemHandler(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onTouchGameStart") return [this](platform::Ref*) { onTouchGameStart(); };
    return {};
}

platform::layout::ControlHandler OpeningScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                       std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    // Wrapping an empty handler would produce a callable that looks resolved, so an unknown name
    // has to be returned as empty here.
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace scene
