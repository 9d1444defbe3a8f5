/*
 * Runs a city screen: a scrollable map holding characters, gates, shops and mission givers, built
 * from the game data in onEnter. Taps, dialog answers and script notices arrive as bus events in
 * onEvent, which hands them to the matching step. A mission goes from tap to optional message,
 * dialog, acceptance or clearing, reward window and closing message; messageBoxCallback and
 * onRewardClosed resume it where a window interrupted it. The chara members remember whose message
 * is open, and missionDialog_ the dialog now shown. A missing or locked city gets a notice instead
 * of a map.
 */
#include "Scene/CityScene.h"

#include <algorithm>

#include "Analytics/GA.h"
#include "BuildSettings.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Manager/DataManager.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteTouchObject.h"
#include "Model/_CityObject.h"
#include "Model/_SystemText.h"
#include "Model/_UserCityObject.h"
#include "Model/_UserItem.h"
#include "Model/_UserMission.h"
#include "Model/_UserTutorial.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChanger.h"
#include "UI/CustomClassLoaders.h"
#include "Util/Server.h"
#include "Util/Util.h"
#include "Web/WebView.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutBinding.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/scene/Scale9Sprite.h"

namespace scene {

namespace {

// Tutorial ids for _UserTutorial. 7 is marked done when a script finishes, 14 after the tutorial
// mission is cleared, and 13 is only read in this code.
constexpr int kTutorialCityOne = 7;
constexpr int kTutorialMissionStart = 13;
constexpr int kTutorialMissionDone = 14;

marrowdin::Database& playerDb() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

// The event carries the screen index and nothing more, so a caller that wants a particular city or
// shop stores its id in GlobalEntity beforehand.
void postSceneChange(layer::SelectIndex index) {
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index)));
}

// rfind from position 0 can match at the very start only, which makes it a prefix test. It is
// case-sensitive.
bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

CityScene* CityScene::create() {
    auto* scene = new CityScene();
    // onObjectTap writes this key before it asks for the change of screen. It is read once, so a
    // later write does not move a scene that already exists.
    scene->cityId_ = model::GlobalEntity::getIntegerObject("cityId");
    // A fresh game has stored no city yet: it starts at home.
    if (scene->cityId_ <= 0) scene->cityId_ = 1;
    scene->autorelease();
    return scene;
}

CityScene::~CityScene() { event::EventManager::sharedManager()->removeListener(this); }

// Null until onEnter has built the map, and it stays null for a missing or locked city, so callers
// have to check.
platform::Node* CityScene::getObjectsLayer() const {
    return cityNode_ ? cityNode_->getChildByTag(kObjectsTag) : nullptr;
}

// Null when another scene is running or no mission dialog is open.
layer::MissionInfoDialog* CityScene::runningMissionDialog() {
    auto* city = platform::dyncast<CityScene>(platform::Director::getInstance().getRunningScene());
    return city ? city->getMissionDialog() : nullptr;
}

// Puts the map point (posX, posY) in the middle of the view, then clamps so that no edge of the
// map comes inside it. With a 320x400 view, a 1000x800 map and the point (600, 100), x is -600 +
// 160 = -440, within -680 to 0, and y is -100 + 200 = 100, cut to 0. On a map smaller than the
// view the second bound wins: 200 wide in 320 gives x = 120.
platform::Point CityScene::initialOffset(const platform::Size& view, const platform::Size& map, float posX,
                                         float posY) {
    platform::Point at(-posX + view.width * 0.5f, -posY + view.height * 0.5f);
    at.x = std::max(std::min(at.x, 0.0f), view.width - map.width);
    at.y = std::max(std::min(at.y, 0.0f), view.height - map.height);
    return at;
}

// Empty when the setting is not a web address, which openReviewPage takes as the sign to open
// nothing. A slash is added where the base lacks one, so that the path joins cleanly.
std::string CityScene::reviewUrl() {
    std::string base = settings::kWebBaseUrl;
    if (!isWebAddress(base)) return std::string();
    if (!base.empty() && base.back() != '/') base += '/';
    return base + kReviewPath;
}

// onEvent has a branch for each of these keys, so a key added here needs one there too.
// kScriptStartEvent is left out because this screen sends it and does not answer it.
void CityScene::registerListeners() {
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {model::SpriteChara::kTapEvent, layer::InfoDialogLayer::kOkKey,
                            layer::InfoDialogLayer::kCancelKey, model::SpriteTouchObject::kTapEvent,
                            layer::RewardDialogLayer::kCloseEvent, kScriptFinishEvent, kScriptRunEvent})
        bus->addListener(key, this);
}

// Enters without a map: cityNode_, scrollView_ and map_ are not built, so code reached from here
// must cope with null. The listeners are still needed, because the notice's answer comes over the
// bus.
void CityScene::enterLocked() {
    BaseScene::onEnter();
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(static_cast<layer::SelectIndex>(0));
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    registerListeners();
    layer::InfoDialogLayer* notice = layer::InfoDialogLayer::create();
    if (!notice) return;
    // onEvent recognises this notice by its type when OK is tapped, and opens the review page for
    // no other type.
    notice->setType(kLockedDialogType);
    notice->setTitle(model::_SystemText::get("city.notfound.error.title"));
    notice->setBody(model::_SystemText::get("city.notfound.error.body"));
    notice->setOKLabel(model::_SystemText::get("city.notfound.error.ok"));
    notice->setCancelLabel(model::_SystemText::get("city.notfound.error.cancel"));
    notice->show();
}

void CityScene::onEnter() {
    city_ = model::_City::findOne(cityId_);
    if (!city_) {
        PLATFORM_LOG_ERROR("CityScene: no city %d in the game data", cityId_);
        enterLocked();
        return;
    }
    if (city_->lock != 0) {
        enterLocked();
        return;
    }
    // The map is shown between the bars, not under them: a map point under the menu could never
    // be scrolled into reach.
    const platform::Size content = getContentAreaSize();
    const platform::Size viewSize(content.width, content.height - kScrollInset);
    const platform::Size mapSize(city_->x, city_->y);

    // Reading the document fills map_ through onAssignMember. If it cannot be read, an empty node
    // carries the objects instead and map_ stays null, which skips the background below.
    platform::Node* node = loadKIVO(kLayoutPath, myui::createCustomClassLibrary());
    if (!node) node = platform::Node::create();
    cityNode_ = node;
    cityNode_->setPosition(platform::Point(0, 0));
    cityNode_->setContentSize(mapSize);
    // The scroll view moves its container by the lower-left corner.
    cityNode_->setAnchorPoint(platform::Point(0, 0));
    // The objects layer is found by its tag everywhere else, so one is added when the document
    // brings none.
    if (!cityNode_->getChildByTag(kObjectsTag)) {
        platform::Node* objects = platform::Node::create();
        objects->setTag(kObjectsTag);
        cityNode_->addChild(objects, 1);
    }
    scrollView_ = myui::ScrollViewCustom::create(viewSize, cityNode_.get());
    scrollView_->setBounceable(false);
    scrollView_->setMinScale(0.5f);
    scrollView_->setMaxScale(1.0f);
    scrollView_->setPosition(getContentAreaOrigin());
    addChild(scrollView_.get());

    addBanner();
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(isMyCity() ? layer::IndexCity : static_cast<layer::SelectIndex>(0));
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    scheduleUpdate();

    if (map_) {
        map_->setPreferredSize(mapSize);
        const std::string background = "kivoResources/alchemy/base/city" + std::to_string(cityId_) + ".png";
        // All three states get the same picture, Disabled included, because the button is disabled
        // below and must still show the map.
        for (platform::ControlState state : {platform::ControlState::Normal, platform::ControlState::Highlighted,
                                             platform::ControlState::Disabled}) {
            if (platform::Scale9Sprite* picture = platform::Scale9Sprite::create(background))
                map_->setBackgroundSpriteForState(picture, state);
        }
        map_->setPreferredSize(mapSize);
        // The map picture is scenery: a drag on it must reach the scroll view.
        map_->setEnabled(false);
    }
    if (!city_->bgm.empty()) {
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make("bgm_start", std::string("alchemy/") + "bgm/city_" + city_->bgm + ".mp3"));
    }
    setupMission();
    setupObject();
    registerListeners();
    BaseScene::onEnter();
    // The listeners have to be registered by now: the script's finish event is what gives touch
    // back to the scroll view.
    runTutorialOnEnter();
    // The offset is worked out from the unscaled map size, so it holds for scale 1.
    scrollView_->setContentOffset(initialOffset(viewSize, mapSize, city_->pos_x, city_->pos_y));
    analytics::GA::sendView("city_" + std::to_string(cityId_));
    if (util::Util::isAppUpdate())
        PLATFORM_LOG_INFO("CityScene: version %s is out; the version-up dialog is not available yet",
                          util::Util::getServerAppVersion().c_str());
    util::Server::checkVersion();
}

void CityScene::onExit() {
    // Unsubscribing comes first, so no event reaches the screen while its references are being
    // dropped. The message box is cleared next, because showMessage was given this scene as its
    // delegate.
    event::EventManager::sharedManager()->removeListener(this);
    manager::MessageBoxManager::sharedManager()->clear();
    unscheduleUpdate();
    missionDialog_.reset();
    missionMessageChara_.reset();
    talkingChara_.reset();
    map_.reset();
    BaseScene::onExit();
}

// This only asks for the script by name; whoever listens for the start event runs it, and the end
// comes back as kScriptFinishEvent.
void CityScene::runScript(const std::string& name) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(kScriptStartEvent, name));
}

// Chooses at most one script. While 7 is open the first city tutorial runs, whatever the others
// say; with 7 and 13 done and 14 open the mission tutorial runs; with 7 done and 13 open nothing
// does.
void CityScene::runTutorialOnEnter() {
    std::string script;
    if (!model::_UserTutorial::isClear(kTutorialCityOne)) {
        script = "city_tutorial_one";
    } else if (model::_UserTutorial::isClear(kTutorialMissionStart) &&
               !model::_UserTutorial::isClear(kTutorialMissionDone)) {
        script = "city_tutorial_mission_one";
    }
    if (script.empty()) return;
    // The map holds still under a tutorial, but only while something runs it: otherwise the
    // player could never move the map again.
    if (scrollView_ && event::EventManager::sharedManager()->listenerCount(kScriptStartEvent) > 0)
        scrollView_->setTouchEnabled(false);
    runScript(script);
}

void CityScene::setupObject() {
    platform::Node* objects = getObjectsLayer();
    if (!objects) return;
    marrowdin::Transaction placing(playerDb());
    for (const model::_CityObject::ptr& object : model::_CityObject::find("city_id = %d", cityId_)) {
        model::_UserCityObject::ptr row = model::_UserCityObject::get(object->id);
        // An unlocked object gets its row the first time the player comes here. A locked one
        // without a row stays hidden, one that already has a row is shown, and a row marked closed
        // hides either kind.
        if (!row && object->lock == 0) row = model::_UserCityObject::add(object);
        if (!row || row->is_close != 0) continue;
        const platform::Point at(static_cast<float>(object->x), static_cast<float>(object->y));
        if (object->type == "chara") {
            model::SpriteChara* chara = model::SpriteChara::create();
            if (!chara->init(object->value)) continue;
            chara->setObjectId(object->id);
            chara->setPosition(at);
            chara->startAnimation(object->anim);
            chara->setMessageKey(object->value_str);
            chara->setTag(object->id);
            chara->setMoveArea(object->minX, object->maxX, object->minY, object->maxY);
            // Four zero bounds mean the character stands still; a single non-zero bound is enough
            // to let it walk.
            chara->setCanMove(object->minX != 0 || object->maxX != 0 || object->minY != 0 || object->maxY != 0);
            objects->addChild(chara, 2);
        } else if (object->type == "city" || object->type == "shop") {
            const bool gate = object->type == "city";
            model::SpriteTouchObject* thing = model::SpriteTouchObject::create();
            if (!thing->init(object->id, gate ? kCityObjectLayout : kCityShopObjectLayout)) continue;
            thing->setPosition(at);
            thing->setIconNew(row->is_new != 0);
            thing->setIconInfo(row->is_info != 0);
            if (gate) {
                thing->setSprite(object->getSpriteName());
                // On its name plate under the picture: over the picture it cannot be read.
                thing->setText(object->value_str, false);
            } else {
                thing->setText(object->name, false);
                thing->setSprite(object->getSpriteName(), false);
            }
            thing->setTag(object->id);
            objects->addChild(thing, 1);
        }
    }
    placing.commit();
}

void CityScene::setupMission() {
    platform::Node* objects = getObjectsLayer();
    if (!objects) return;
    for (const model::_Mission::ptr& mission : model::_Mission::getAll(cityId_)) {
        // Missions are checked while entering, so one that opens during the visit gets its giver
        // the next time the screen is entered.
        if (!mission->isOpend()) continue;
        model::SpriteChara* giver = model::SpriteChara::create();
        if (!giver->init(mission->chara_id)) continue;
        giver->setPosition(platform::Point(static_cast<float>(mission->x), static_cast<float>(mission->y)));
        giver->startAnimation(mission->anim);
        giver->setMissionId(mission->id);
        // The base is added because the objects of the same layer are tagged with their bare ids;
        // getScriptValues looks givers up by the same sum.
        giver->setTag(kGiverTagBase + mission->id);
        giver->setMessageKey(mission->message_after);
        giver->setCanMove(false);
        giver->setupEmotion(mission->emo_id, true);
        // Givers go at 3, above the characters at 2 and the gates and shops at 1.
        objects->addChild(giver, 3);
    }
}

void CityScene::onCharaTap(model::SpriteChara* chara) {
    // Tap events reach the screen from the shared bus, so a character that is not in this map's
    // layer is ignored.
    if (!chara || chara->getParent() != getObjectsLayer()) return;
    if (chara->isMission()) {
        manager::MessageBoxManager::sharedManager()->clear();
        model::_Mission::ptr mission = model::_Mission::findOne(chara->getMissionId());
        if (!mission) return;
        model::_UserMission::ptr row = model::_UserMission::get(mission->id);
        // The message before the mission is shown until it has been marked as seen; a missing row
        // counts as unseen. The mission itself then continues in messageBoxCallback, which is why
        // this branch returns early.
        if (!mission->message_before.empty() && (!row || row->show_message_before == 0)) {
            missionMessageChara_ = chara;
            // Tells messageBoxCallback which of the two mission messages has ended.
            missionMessageBefore_ = true;
            showMessage(mission->message_before, this, true);
            return;
        }
        missionProcess(chara, mission);
        return;
    }
    talkingChara_ = chara;
    // The character is held in place while it talks; messageBoxCallback lets it go again.
    chara->setCanMove(false);
    showMessage(chara->getMessageKey(), this, true);
    analytics::GA::sendEvent("city", "show_message", std::to_string(chara->getCharaId()));
}

void CityScene::onObjectTap(platform::Ref* object) {
    auto* thing = platform::dyncast<model::SpriteTouchObject>(object);
    if (!thing) return;
    model::_CityObject::ptr record = model::_CityObject::findOne(thing->getObjectId());
    if (!record) return;
    if (record->type == "city") {
        // The id must be stored before the change is posted, since the next CityScene reads it in
        // create.
        model::GlobalEntity::setIntegerObject(record->value, "cityId");
        postSceneChange(layer::IndexCity);
    } else if (record->type == "shop") {
        model::GlobalEntity::setIntegerObject(record->value, "cityShopId");
        postSceneChange(layer::IndexCityShop);
    }
}

// An accepted mission opens the dialog for handing in, an available one the dialog for accepting,
// and one that is neither does nothing. The tutorial hook is posted after the dialog is open, when
// missionDialog_ already points to it for the script.
void CityScene::missionProcess(model::SpriteChara* chara, const model::_Mission::ptr& mission) {
    if (!mission) return;
    if (mission->isReceived()) {
        showMissionClearDialog(chara, mission);
        if (layer::MissionInfoDialog::inMissionTutorial(mission->id)) layer::MissionInfoDialog::postHook(4);
    } else if (mission->canReceive()) {
        showMissionDialog(chara, mission);
        if (layer::MissionInfoDialog::inMissionTutorial(mission->id)) layer::MissionInfoDialog::postHook(2);
    }
}

void CityScene::showMissionDialog(model::SpriteChara* chara, const model::_Mission::ptr& mission) {
    layer::MissionInfoDialog* dialog = layer::MissionInfoDialog::create();
    if (!dialog) return;
    dialog->setChara(chara);
    dialog->setupMission(mission);
    missionDialog_ = dialog;
    dialog->show();
}

// Both cases use the same window; onMissionDialogOk tells them apart by asking the mission whether
// it can still be received.
void CityScene::showMissionClearDialog(model::SpriteChara* chara, const model::_Mission::ptr& mission) {
    showMissionDialog(chara, mission);
}

void CityScene::missionReceive(model::SpriteChara*, const model::_Mission::ptr& mission) {
    marrowdin::Transaction accepting(playerDb());
    // A row may exist before acceptance, because messageBoxCallback adds one to note that the
    // first message was seen. An existing row is renewed instead of being added twice.
    if (model::_UserMission::ptr row = model::_UserMission::get(mission->id)) {
        row->receiveNew();
        row.save();
    } else {
        model::_UserMission::add(mission->id, 1, 0);
    }
    accepting.commit();
    analytics::GA::sendEvent("city", "mission_receive", std::to_string(mission->id));
    // The hook follows the commit, so the acceptance is already stored when the tutorial moves on.
    if (layer::MissionInfoDialog::inMissionTutorial(mission->id)) layer::MissionInfoDialog::postHook(3);
}

layer::RewardDialogLayer* CityScene::showMissionRewardDialog(layer::MissionInfoDialog* dialog,
                                                             const model::_Mission::ptr& mission) {
    std::vector<model::RewardData> receivable;
    for (const model::_MissionReward::ptr& reward : mission->getRewards())
        if (reward->canReceive()) receivable.push_back(static_cast<const model::RewardData&>(*reward));
    // Null tells onMissionDialogOk that no window will close later, so it runs the closing steps
    // itself.
    if (receivable.empty()) return nullptr;
    layer::RewardDialogLayer* rewards = layer::RewardDialogLayer::create();
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    // Centred, but 48 points lower: a visible area of 640x960 with its origin at 0 gives (320,
    // 432).
    rewards->setPosition(director.getVisibleOrigin() +
                         platform::Point(visible.width * 0.5f, visible.height * 0.5f - 48));
    // The giver travels with the window, and onRewardClosed reads it back from there.
    rewards->setObject(dialog->getObject());
    rewards->setRewardData(receivable);
    addChild(rewards, 300);
    return rewards;
}

// Taking the items, paying the rewards and marking the mission are committed together in one
// transaction. The chosen items are read from the dialog, so it must still be alive here.
void CityScene::missionClear(layer::MissionInfoDialog* dialog, const model::_Mission::ptr& mission) {
    auto* giver = platform::dyncast<model::SpriteChara>(dialog->getObject());
    marrowdin::Transaction clearing(playerDb());
    model::_UserItem::deleteItems(dialog->getSelectedUserItemId());
    mission->addRewards();
    model::_UserMission::ptr row = model::_UserMission::get(mission->id);
    if (!row) row = model::_UserMission::add(mission->id, 1, 0);
    row->cleared = 1;
    row->received_reward = 1;
    row->updated_at = model::_UserMission::now();
    row->clear_count += 1;
    row.save();
    // This flag is what makes onMissionDialogOk turn away a second answer.
    if (giver) giver->setMissionClear(true);
    clearing.commit();
    analytics::GA::sendEvent("city", "mission_clear", std::to_string(mission->id));
}

void CityScene::onMissionDialogOk(layer::MissionInfoDialog* dialog) {
    auto* giver = platform::dyncast<model::SpriteChara>(dialog->getObject());
    // missionDialog_ may hold the last reference, and the dialog is still read after that is
    // dropped, so a local one keeps it alive to the end of the method.
    const platform::RefPtr<layer::MissionInfoDialog> keep(dialog);
    if (missionDialog_.get() == dialog) missionDialog_.reset();
    if (!giver) return;
    model::_Mission::ptr mission = model::_Mission::findOne(giver->getMissionId());
    if (!mission) return;
    // A mission that can still be received means OK was an acceptance; otherwise it is an attempt
    // to hand the items in.
    if (mission->canReceive()) {
        missionReceive(giver, mission);
        return;
    }
    // Once: the giver's clear flag is set by the clearing, so a second answer finds nothing to do.
    if (!dialog->isEnough() || giver->getMissionClear()) return;
    // The window comes before the clearing because it picks its rewards with canReceive, and
    // paying them out may change that answer.
    layer::RewardDialogLayer* rewards = showMissionRewardDialog(dialog, mission);
    missionClear(dialog, mission);
    // Without a reward window nothing would close later, so the closing steps run now.
    if (!rewards) afterMissionClear(giver);
}

void CityScene::onRewardClosed(layer::RewardDialogLayer* rewards) {
    auto* giver = platform::dyncast<model::SpriteChara>(rewards->getObject());
    // The giver must still stand on this map; a window whose giver is gone or belongs elsewhere
    // has nothing to finish.
    if (!giver || giver->getParent() != getObjectsLayer()) return;
    afterMissionClear(giver);
}

void CityScene::afterMissionClear(model::SpriteChara* giver) {
    model::_Mission::ptr mission = model::_Mission::findOne(giver->getMissionId());
    if (!mission) return;
    event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::HeaderLayer::kUpdateKey));
    // The tutorial mission skips the closing message and the repeat below. Its part is the last
    // hook and marking tutorial 14 as done.
    if (mission->id != layer::MissionInfoDialog::kTutorialMission) {
        model::_UserMission::ptr row = model::_UserMission::get(mission->id);
        if (!mission->message_after.empty() && row && row->show_message_after == 0) {
            missionMessageChara_ = giver;
            missionMessageBefore_ = false;
            showMessage(mission->message_after, this, true);
        }
        // A repeatable mission drops the flag again, or the test in onMissionDialogOk would refuse
        // its next clearing.
        if (mission->loop != 0) giver->setMissionClear(false);
    } else if (layer::MissionInfoDialog::inMissionTutorial(mission->id)) {
        layer::MissionInfoDialog::postHook(7);
        marrowdin::Transaction done(playerDb());
        model::_UserTutorial::clear(kTutorialMissionDone);
        done.commit();
    }
}

void CityScene::messageBoxCallback(const char*) {
    manager::MessageBoxManager::sharedManager()->clear();
    if (missionMessageChara_) {
        // The local reference keeps the giver alive, and the member is emptied before
        // missionProcess opens the next window, so a later callback does not take up the same
        // message again.
        const platform::RefPtr<model::SpriteChara> giver = missionMessageChara_;
        missionMessageChara_.reset();
        model::_Mission::ptr mission = model::_Mission::findOne(giver->getMissionId());
        if (mission && missionMessageBefore_) {
            missionProcess(giver.get(), mission);
            marrowdin::Transaction seen(playerDb());
            if (model::_UserMission::ptr row = model::_UserMission::get(mission->id)) {
                row->show_message_before = 1;
                row.save();
            } else {
                // With no row yet, one is added that notes the message but not an acceptance;
                // missionReceive finds it later and renews it.
                model::_UserMission::add(mission->id, 0, 1);
            }
            seen.commit();
        } else if (mission) {
            if (!mission->script_after.empty()) {
                // Queued instead of sent, so the script starts when the bus delivers its queue and
                // not inside this callback. onEvent then passes the name to runScript.
                event::EventManager::sharedManager()->sendEventQueue(
                    event::Event::make(kScriptRunEvent, mission->script_after));
            }
            marrowdin::Transaction seen(playerDb());
            // Without a row there is nothing to mark, and none is added here.
            if (model::_UserMission::ptr row = model::_UserMission::get(mission->id)) {
                row->show_message_after = 1;
                row.save();
            }
            seen.commit();
        }
    }
    if (talkingChara_) {
        talkingChara_->setCanMove(true);
        talkingChara_.reset();
    }
}

void CityScene::openReviewPage() {
    const std::string url = reviewUrl();
    if (url.empty()) {
        PLATFORM_LOG_ERROR("CityScene: the web address setting is not http or https; the review page is not opened");
        return;
    }
    web::WebView::launchURL(url.c_str());
}

void CityScene::onEvent(event::Event* event) {
    if (!event) return;
    if (event->isEqualKey(model::SpriteChara::kTapEvent)) {
        onCharaTap(platform::dyncast<model::SpriteChara>(event->getObject()));
    } else if (event->isEqualKey(model::SpriteTouchObject::kTapEvent)) {
        onObjectTap(event->getObject());
    } else if (event->isEqualKey(layer::InfoDialogLayer::kOkKey)) {
        // Both kinds of window answer with the same key, so the mission dialog is tried first and
        // the plain notice after it.
        if (auto* mission = platform::dyncast<layer::MissionInfoDialog>(event->getObject())) {
            onMissionDialogOk(mission);
        } else if (auto* dialog = platform::dyncast<layer::InfoDialogLayer>(event->getObject())) {
            if (dialog->getType() == kLockedDialogType) openReviewPage();
        }
    } else if (event->isEqualKey(layer::InfoDialogLayer::kCancelKey)) {
        // The reference is dropped only if the cancelled window is the one being tracked.
        if (missionDialog_ && event->getObject() == missionDialog_.get()) missionDialog_.reset();
    } else if (event->isEqualKey(layer::RewardDialogLayer::kCloseEvent)) {
        if (auto* rewards = platform::dyncast<layer::RewardDialogLayer>(event->getObject())) onRewardClosed(rewards);
    } else if (event->isEqualKey(kScriptFinishEvent)) {
        // While tutorial 7 is open, the first script to finish marks it done; after that a finish
        // just gives the map its touch back.
        if (!model::_UserTutorial::isClear(kTutorialCityOne)) {
            marrowdin::Transaction done(playerDb());
            model::_UserTutorial::clear(kTutorialCityOne);
            done.commit();
        }
        if (scrollView_) scrollView_->setTouchEnabled(true);
    } else if (event->isEqualKey(kScriptRunEvent)) {
        if (auto* name = platform::dyncast<platform::String>(event->getObject())) runScript(name->str());
    }
}

// Pairs Lua global names with the objects as they are at the time of the call, so the map must be
// built first or the entries are null. Tag 1 is the object with id 1, and the last entry is the
// giver of mission 28. The pointers own nothing.
std::vector<std::pair<std::string, platform::Ref*>> CityScene::getScriptValues() const {
    platform::Node* objects = getObjectsLayer();
    return {{"rootLayer", cityNode_.get()},
            {"map", map_.get()},
            {"firstCityShop", objects ? objects->getChildByTag(1) : nullptr},
            {"missionChara", objects ? objects->getChildByTag(kGiverTagBase + 28) : nullptr}};
}

namespace {

int getMissionDialogForScript(lua_State* L) {
    // Looked up on each call: the dialog a script asks for is the one open now.
    platform::lua::LuaTypeRegistry::pushObject(L, CityScene::runningMissionDialog());
    return 1;
}

}  // namespace

void CityScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
    // The dialog comes and goes during a visit, so scripts get a function to ask for it, while the
    // objects above are set once as plain globals.
    lua_pushcfunction(L, &getMissionDialogForScript);
    platform::lua::LuaEngine::setGlobalRaw(L, "getMissionDialog");
}

// Fills map_ while loadKIVO runs in onEnter; other names are left unclaimed by returning false.
bool CityScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    PLATFORM_LAYOUT_MEMBER(this, "map", platform::ControlButton, map_);
    return false;
}

void CityScene::onItemShop() { postSceneChange(layer::IndexCityShop); }

platform::layout::ControlHandler CityScene::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                    std::uint32_t events) {
    PLATFORM_LAYOUT_CONTROL_HANDLER(this, "onItemShop", &CityScene::onItemShop);
    // These names are bound to a handler that does nothing. Their spelling, odd capitals included,
    // is what a layout document has to use; names not listed go on to BaseScene.
    for (const char* idle : {"onCardShop", "onEquipSHop", "onEtc", "onDeckSetup", "onGotoField"})
        PLATFORM_LAYOUT_CONTROL_HANDLER(this, idle, &CityScene::onNothing);
    return BaseScene::onResolveControlHandler(target, name, events);
}

}  // namespace scene
