/*
 * Runs one walk of the party over an area's board: a die throw sets a target step, the party hops
 * towards it, and the stop leads to a find, a battle, the goal or another throw. Control returns
 * through layout timelines, actions and bus events, so current_, target_ and the flags beside them
 * carry the state between callbacks. Finds and battle starts are committed before the effects that
 * show them. On entry the stored rows decide whether a new board is drawn or an old walk, perhaps
 * in mid-battle, is taken up again.
 */
#include "Scene/AdventureMapScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/BattleLayer.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Mapping/Transaction.h"
#include "Model/AdventureRecord.h"
#include "Model/AreaItemFind.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteChara.h"
#include "Model/_Area.h"
#include "Model/_AreaEnemy.h"
#include "Model/_Dungeon.h"
#include "Model/_EnemyParty.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserBattle.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "UI/CustomClassLoaders.h"
#include "UI/Dice.h"
#include "UI/MemberBinding.h"
#include "UI/Step.h"
#include "Util/ScriptRunner.h"
#include "Util/Random.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/JumpTo.h"
#include "platform/actions/Sequence.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Sprite.h"

extern "C" {
#include <lua.h>
}

namespace scene {

namespace {

constexpr const char* kScriptCall = "ScriptRunner::callScriptFunc()";
constexpr const char* kScriptFinish = "ScriptRunner::onFinish()";
constexpr const char* kResources = "kivoResources/alchemy/";
// A sound listed here is preloaded by build() and unloaded by onExit().
const char* const kSounds[] = {"se/clear_area.mp3", "se/get_other.mp3", "se/key-in2.mp3", "se/money-drop2.mp3",
                               "se/step.mp3"};
constexpr int kEffectZ = 110;
constexpr int kPartyZ = 102;
constexpr int kPathZ = 8;
constexpr float kJumpSeconds = 0.5f;

bool cleared(int n) { return model::_UserTutorial::isClear(n); }

void post(const char* key, platform::Ref* object = nullptr) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

void postText(const char* key, const std::string& text) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, text));
}

void postScriptCall(int value) { post(kScriptCall, platform::Integer::create(value)); }

std::string areaPicture(int areaId) { return std::string(kResources) + "base/adventure_map_" + std::to_string(areaId) + ".png"; }

// A value that is missing or not an Integer reads as 0, which build() takes for the area id as
// nothing handed over.
int globalInt(const char* key) {
    auto* value = platform::dyncast<platform::Integer>(model::GlobalEntity::getObject(key));
    return value ? value->getValue() : 0;
}

// Splits the comma-separated kinds kept in step_info. Empty pieces are skipped and text without a
// leading number becomes 0, so "1,,3" gives 1 and 3.
std::vector<int> storedKinds(const std::string& text) {
    std::vector<int> kinds;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) kinds.push_back(std::atoi(part.c_str()));
    return kinds;
}

// Called from Lua with one boolean. When the running scene is not this board, or no battle is up,
// the call does nothing; the returned 0 tells Lua that there are no results.
int setVisibleEnemyNames(lua_State* L) {
    const bool visible = lua_toboolean(L, 1) != 0;
    auto* board = platform::dyncast<AdventureMapScene>(platform::Director::getInstance().getRunningScene());
    if (layer::BattleLayer* battle = board ? board->getBattleLayer() : nullptr) battle->setVisibleEnemyNames(visible);
    return 0;
}

/// One line per commit, so a log shows what the save holds ("commit <what> area clear step pieces").
void logCommit(const char* what, const model::_UserArea::ptr& area, int areaId, int step, int pieces) {
    PLATFORM_LOG_INFO("AdventureMapScene: commit %s area %d clear %d step %d pieces %d", what, areaId,
                      area ? area->clear_count : 0, step, pieces);
}

// A negative item number counts as 0, so it cannot lower the total in the log.
int piecesOf(const std::vector<model::RewardData>& rewards) {
    int pieces = 0;
    for (const model::RewardData& reward : rewards)
        if (reward.isItem()) pieces += std::max(0, reward.getItemNum());
    return pieces;
}

/// The party on the board is not talked to: its sprites' tap buttons stay out of the way.
void quietTaps(model::SpriteChara* sprite) {
    // The picture hangs on the button, so the button stays visible.
    if (platform::ControlButton* button = sprite->getButton()) button->setEnabled(false);
}

}  // namespace

AdventureMapScene* AdventureMapScene::create() {
    auto* scene = new AdventureMapScene();
    scene->autorelease();
    return scene;
}

// onExit() removes the listener too; doing it again here covers a scene destroyed without that
// call.
AdventureMapScene::~AdventureMapScene() { event::EventManager::sharedManager()->removeListener(this); }

// Looks for an area row marked as in adventure and queues the change to the board. The ids go into
// GlobalEntity before the event is queued, because build() reads them from there. Without such a
// row nothing is queued and the result is false.
bool AdventureMapScene::gotoAdventureInProgress() {
    const model::_UserArea::ptr row = model::_UserArea::findOne("in_adventure = %d", 1);
    if (!row) return false;
    model::GlobalEntity::setIntegerObject(row->dungeon_id, "dungeonId");
    model::GlobalEntity::setIntegerObject(row->area_id, "areaId");
    event::EventManager::sharedManager()->sendEventQueue(event::Event::make(
        SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexAdventureMap)));
    return true;
}

int AdventureMapScene::drawDice(int stepIndex) {
    const float u = util::Random::drawUnit();
    // For u between 0 and 1 the product is rounded up and folded onto 1 to 6. With u = 0.5 it is
    // 60, 60 % 6 is 0 and the face is 1; with u = 0.51 it is 61.2, rounded up to 62, and the face
    // is 3.
    const int result = static_cast<int>(std::ceil(u * 120.0f)) % 6 + 1;
    // Until the tutorial is cleared, a throw from step 0 gives 6, whatever was drawn above.
    if (!cleared(kTutorial) && stepIndex == 0) return 6;
    return result;
}

// --- Entering -------------------------------------------------------------------------------

bool AdventureMapScene::build() {
    dungeonId_ = globalInt("dungeonId");
    areaId_ = globalInt("areaId");
    // Arriving without the hand-over values (a restart straight onto the board) means the
    // adventure in progress.
    if (areaId_ == 0 || !model::_Area::findOne(areaId_)) {
        if (const model::_UserArea::ptr row = model::_UserArea::findOne("in_adventure = %d", 1)) {
            areaId_ = row->area_id;
            dungeonId_ = row->dungeon_id;
        }
    }
    const model::_Area::ptr area = model::_Area::findOne(areaId_);
    if (!area) {
        PLATFORM_LOG_ERROR("AdventureMapScene: area %d is not in the game data", areaId_);
        return false;
    }
    // The area's own dungeon replaces the handed-over id, so the two cannot disagree from here on.
    dungeonId_ = area->dungeon_id;

    // Loading with this as owner fills map_, objectLayer_ and the other members through
    // onAssignMember(), so everything below depends on it. A name absent from the document leaves
    // its member unset, hence the checks.
    platform::Node* root = platform::layout::LayoutReader::load(kLayoutPath, this, myui::createCustomClassLibrary());
    if (!root) return false;
    root_ = root;
    const platform::Size content = getContentAreaSize();
    root->setContentSize(platform::Size(320, 480));
    root->setAnchorPoint(platform::Point(0.5f, 0.5f));
    root->setPosition(getContentAreaOrigin() - platform::Point(0, kGlobalMenuHeight));
    // Half of the height beyond 374 goes below the steps, cut to a whole number: a content height
    // of 401 gives 27 * 0.5 = 13.5, so 13.
    if (objectLayer_ && content.height > 374)
        objectLayer_->setPosition(platform::Point(0, static_cast<float>(static_cast<int>((content.height - 374) * 0.5f))));
    if (map_) {
        // The button is disabled just below, so the picture has to be set for the disabled state
        // as well. Each state gets a sprite of its own.
        for (platform::ControlState state :
             {platform::ControlState::Normal, platform::ControlState::Highlighted, platform::ControlState::Disabled})
            if (platform::Scale9Sprite* picture = platform::Scale9Sprite::create(areaPicture(areaId_)))
                map_->setBackgroundSpriteForState(picture, state);
        // A tap on the picture does nothing; a disabled picture leaves the steps' taps alone.
        map_->setEnabled(false);
    }
    addChild(root);

    areaRow_ = model::_UserArea::get(areaId_, true);
    // This has to come before the next two calls: setupSteps() needs the kinds and battleResume_,
    // and setupChara() needs current_ and resumed_.
    if (!areaRow_ || !setupStepData()) return false;
    setupSteps();
    setupChara();
    startMusic();
    if (objectLayer_) objectLayer_->setScale(static_cast<float>(area->map_scale));
    for (const char* sound : kSounds) postText("se_preload", std::string(kResources) + sound);
    return true;
}

// Handles three cases: a board without steps is retired, a stored walk is resumed, and otherwise
// new kinds are drawn and saved. False is returned just for the first, which makes build() fail
// and onEnter() head back to the world map.
bool AdventureMapScene::setupStepData() {
    steps_ = model::_AreaStep::get(areaId_);
    // The marks start clear here; setupSteps() sets them again from the stored row.
    for (const model::_AreaStep::ptr& step : steps_) step->setTaken(false);
    const model::_UserBattle::ptr battle = model::_UserBattle::get();
    if (steps_.empty()) {
        // A board without steps cannot be walked: the adventure ends as if the party gave up.
        PLATFORM_LOG_ERROR("AdventureMapScene: area %d has no steps; the adventure ends", areaId_);
        // Retiring the adventure and clearing its battle are one commit, so a restart cannot find
        // a battle whose adventure has already ended.
        marrowdin::Transaction transaction(model::_UserArea::getConnection());
        model::AdventureRecord::retire(areaRow_);
        if (battle && battle->isInBattle(areaId_)) {
            battle->clearBattle();
            // The handle is const, so the save goes through a copy of it.
            model::_UserBattle::ptr(battle).save();
        }
        transaction.commit();
        return false;
    }
    const int last = static_cast<int>(steps_.size()) - 1;
    // A negative step or an empty kind list means there is no walk to resume, and a new board is
    // drawn further down.
    if (areaRow_->current_step >= 0 && !areaRow_->step_info.empty()) {
        std::vector<int> kinds = storedKinds(areaRow_->step_info);
        // Game data may have changed under a stored adventure: kinds missing for new steps are
        // drawn now, and every stored index is kept on the board.
        const bool redraw = kinds.size() != steps_.size();
        // With 8 stored kinds and 10 steps, indexes 8 and 9 are drawn and appended. With 12 stored
        // kinds the last two find no step here, and the resize below drops them.
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (i < kinds.size()) {
                steps_[i]->setStep(kinds[i]);
            } else {
                kinds.push_back(steps_[i]->drawStep());
            }
        }
        current_ = target_ = std::clamp(areaRow_->current_step, 0, last);
        if (battle && battle->isInBattle(areaId_)) {
            // The battle row overrides the stop: it holds where the battle struck and where the
            // throw was heading. The lower bound current_ keeps the target from lying behind the
            // party. With 10 steps, a battle on step 4 heading for 7 leaves three hops to walk
            // afterwards.
            current_ = std::clamp(battle->step_index, 0, last);
            target_ = std::clamp(battle->next_step, current_, last);
            battleResume_ = true;
        }
        // The steps differ when the stored one lay off the board or when the battle struck
        // somewhere else. In both cases the row keeps its own step, merely clamped; the battle's
        // position stays in the battle row.
        if (redraw || current_ != areaRow_->current_step) {
            kinds.resize(steps_.size());
            areaRow_->setDrawStep(kinds);
            areaRow_->current_step = std::clamp(areaRow_->current_step, 0, last);
            areaRow_.save();
        }
        resumed_ = true;
        PLATFORM_LOG_INFO("AdventureMapScene: resumed area %d at step %d (target %d) kinds %s%s", areaId_, current_,
                          target_, areaRow_->step_info.c_str(), battleResume_ ? " in a battle" : "");
        return true;
    }
    std::vector<int> kinds;
    for (const model::_AreaStep::ptr& step : steps_) kinds.push_back(step->drawStep());
    // The kinds are saved right after the draw, so that the resume branch above can read the same
    // board back.
    areaRow_->setDrawStep(kinds);
    areaRow_.save();
    PLATFORM_LOG_INFO("AdventureMapScene: new board in area %d kinds %s", areaId_, areaRow_->step_info.c_str());
    logCommit("kinds", areaRow_, areaId_, 0, 0);
    return true;
}

void AdventureMapScene::setupSteps() {
    if (!objectLayer_) return;
    for (std::size_t n = 0; n < steps_.size(); ++n) {
        const int i = static_cast<int>(n);
        const model::_AreaStep::ptr& step = steps_[n];
        myui::Step* node = myui::Step::create();
        if (step->isStart()) node->setStart();
        if (step->isGoal()) node->setGoal();
        if (step->isStep() || step->isGoal() || step->isEnemyStep()) {
            switch (step->getStep()) {
                case model::_AreaStep::kRare: node->setRare(); break;
                case model::_AreaStep::kNormal: node->setNormal(); break;
                case model::_AreaStep::kEnemy:
                    // This draw picks the enemy pictured on the step. processStepEnemy() makes its
                    // own choice of party for the battle.
                    if (const model::_AreaEnemy::ptr pick = model::_AreaEnemy::drawEnemy(step->enemy_group_id)) {
                        const model::_EnemyParty::ptr party = model::_EnemyParty::findOne(pick->enemy_party_id);
                        node->setEnemy(party ? party->getEnemy(1) : model::_Enemy::ptr());
                    } else {
                        node->setEnemy(model::_Enemy::ptr());
                    }
                    break;
                default: break;
            }
        }
        // getStepNode() finds a step by this tag. Indexes start at 0, which leaves kStepTagBase -
        // 1 free for the die.
        node->setTag(kStepTagBase + i);
        node->setPosition(step->getPosition());
        // Steps lower on the board are drawn in front: y = 50 gives 95 and y = 300 gives 70. For y
        // from 0 up the result is at most 100, below the party at kPartyZ.
        objectLayer_->addChild(node, static_cast<int>(100 - step->y / 10));
        // A step already used is hidden, except the enemy step of a battle being resumed: its
        // enemy stays in view until the blackout hides it.
        if (areaRow_->isGotStep(i) && !(battleResume_ && i == current_ && step->isEnemyStep())) {
            node->setVisibleAll(false);
            step->setTaken(true);
        }
    }
    // Writing i + 1 on the left avoids size() - 1, which would wrap round for an empty list
    // because the type is unsigned.
    for (std::size_t i = 0; i + 1 < steps_.size(); ++i) {
        const platform::Point from = steps_[i]->getPosition();
        const platform::Point to = steps_[i + 1]->getPosition();
        const float dx = to.x - from.x, dy = to.y - from.y;
        platform::LayerColor* path =
            platform::LayerColor::create(platform::Color4B(255, 255, 255, 255), std::sqrt(dx * dx + dy * dy), 6);
        // The strip has to turn about its left middle point, which lies at the start step. That
        // needs the anchor to count for its position.
        path->setIgnoreAnchorPointForPosition(false);
        path->setAnchorPoint(platform::Point(0, 0.5f));
        path->setPosition(from - platform::Point(0, 5));
        // The factor turns radians into degrees and the minus reverses the direction of atan2: a
        // next step straight above, with dx 0 and dy 40, gives -90.
        path->setRotation(-std::atan2(dy, dx) * 57.29578f);
        objectLayer_->addChild(path, kPathZ);
    }
}

// Hangs the player and companions on partyNode_, so moving that one node moves them all, and
// builds the fighting party beside them. A member whose setup fails can still have its sprite on
// the board but is left out of party_.
void AdventureMapScene::setupChara() {
    if (!objectLayer_) return;
    partyNode_ = platform::Node::create();
    if (model::_AreaStep* step = currentStep()) partyNode_->setPosition(step->getPosition());
    objectLayer_->addChild(partyNode_.get(), kPartyZ);

    model::SpriteChara* player = model::SpriteChara::create();
    player->init(model::_User::getPlayerCharaId());
    quietTaps(player);
    partyNode_->addChild(player);
    model::BattleChara* user = model::BattleChara::create();
    if (user->setupUser(model::_User::get())) {
        user->appendEquipmentParam();
        party_.emplace_back(user);
    }
    companions_ = areaRow_->getCompanions();
    // There are three places around the player. The k < 3 test in the loop guards this array, so a
    // fourth companion would get neither a sprite nor a place in party_.
    const platform::Point offsets[3] = {platform::Point(-16, 16), platform::Point(16, 16), platform::Point(0, 32)};
    for (std::size_t k = 0; k < companions_.size() && k < 3; ++k) {
        const model::_Companion::ptr companion = companions_[k]->getCompanion();
        model::SpriteChara* sprite = model::SpriteChara::create();
        sprite->init(companion ? companion->chara_id : 0);
        sprite->setPosition(offsets[k]);
        quietTaps(sprite);
        // The sprite placed highest goes furthest back: y = 32 gives -32, behind the two at y = 16
        // with -16.
        partyNode_->addChild(sprite, static_cast<int>(-offsets[k].y));
        model::BattleChara* member = model::BattleChara::create();
        if (member->setupCompanion(companions_[k])) {
            member->appendEquipmentParam();
            party_.emplace_back(member);
        }
    }
    // HP and MP carry over only from a battle of this very adventure; a row of an earlier one
    // would hand stale or dead values to the party.
    const model::_UserBattle::ptr battle = model::_UserBattle::get();
    // Index i has to mean the same member as when the values were stored. party_ is filled with
    // the user first and then the companions in their row order, and partyPointers() hands it to
    // the battle row in that order.
    if (resumed_ && battle && battle->isOf(dungeonId_, areaId_)) {
        for (std::size_t i = 0; i < party_.size(); ++i) {
            party_[i]->setHp(battle->getHp(static_cast<int>(i)));
            party_[i]->setMp(battle->getMp(static_cast<int>(i)));
            party_[i]->updateHpText();
        }
    }
}

// Runs on building the board and again after a battle. An area without a track stops the music, so
// what the battle played does not go on over the board.
void AdventureMapScene::startMusic() {
    const model::_Area::ptr area = model::_Area::findOne(areaId_);
    if (area && !area->bgm.empty()) {
        postText("bgm_start", std::string("alchemy/") + "bgm/dungeon_" + area->bgm + ".mp3");
    } else {
        post("bgm_stop");
    }
}

void AdventureMapScene::onEnter() {
    if (!built_) {
        // Set before the call, so the build is tried once even when it fails.
        built_ = true;
        if (!build()) {
            // Nothing to walk: back to the world map rather than a blank screen. The hidden menu
            // is the one that carries out the change.
            if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
                menu->setSelectIndex(layer::IndexAdventure);
                menu->setVisible(false);
                addChild(menu, 100);
                setGlobalMenu(menu);
            }
            scheduleUpdate();
            BaseScene::onEnter();
            // From here on onClose() and onDrawDice() return at once, so no second scene change is
            // asked for while this one waits in the queue.
            closing_ = true;
            event::EventManager::sharedManager()->sendEventQueue(event::Event::make(
                SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexAdventure)));
            return;
        }
    }
    addAdLayer();
    if (layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create()) {
        menu->setSelectIndex(layer::IndexAdventure);
        menu->setVisible(false);
        addChild(menu, 100);
        setGlobalMenu(menu);
    }
    if (layer::HeaderLayer* header = layer::HeaderLayer::create()) {
        addChild(header, 100);
        setHeader(header);
    }
    if (platform::Node* title = platform::layout::LayoutReader::load(kTitlePath, this, myui::createCustomClassLibrary())) {
        title->setPosition((getHeader() ? getHeader()->getPosition() : platform::Point()) + platform::Point(10, 0));
        addChild(title, 103);
        const model::_Dungeon::ptr dungeon = model::_Dungeon::findOne(dungeonId_);
        const model::_Area::ptr area = model::_Area::findOne(areaId_);
        if (title_)
            title_->setString(model::_SystemText::get("adventure.map.title", dungeon ? dungeon->name.c_str() : "",
                                                      area ? area->name.c_str() : ""));
    }
    scheduleUpdate();
    event::EventManager* bus = event::EventManager::sharedManager();
    for (const char* key : {myui::Dice::kFinishEvent, layer::RewardDialogLayer::kCloseEvent, kScriptFinish,
                            layer::BattleLayer::kBattleFinish, layer::BattleLayer::kBattleRedire})
        bus->addListener(key, this);
    // The listeners are on the bus by now, so the finish event of this script reaches onEvent().
    if (!cleared(kTutorial)) util::ScriptRunner::shared()->run("adventure_map_tutorial_one");
    if (battleResume_) {
        setDiceEnabled(false);
        // Marked as processCurrentStep() would have done before the battle; without the mark the
        // blackout would leave the enemy's picture on the step.
        if (model::_AreaStep* step = currentStep(); step && step->isEnemyStep()) step->setTaken(true);
        // The stored battle goes through the normal start, which finds it in the row and meets the
        // same enemy party again.
        processStepEnemy();
    }
    BaseScene::onEnter();
    analytics::GA::sendView("adventure_map_" + std::to_string(dungeonId_) + "_" + std::to_string(areaId_));
}

void AdventureMapScene::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    unscheduleUpdate();
    for (auto& member : party_) member->preDelete();
    party_.clear();
    for (const char* sound : kSounds) postText("se_unload", std::string(kResources) + sound);
    BaseScene::onExit();
}

// --- Geometry and small helpers ---------------------------------------------------------------

platform::Point AdventureMapScene::boardCentre() const { return getContentCenter(0); }

// Effects added to root_ need its local coordinates, while boardCentre() is in those of the scene.
// Without a root the scene's point is returned unchanged.
platform::Point AdventureMapScene::boardCentreInRoot() const {
    return root_ ? root_->convertToNodeSpace(boardCentre()) : boardCentre();
}

void AdventureMapScene::setDiceEnabled(bool enabled) {
    if (drawDiceButton_) drawDiceButton_->setEnabled(enabled);
}

bool AdventureMapScene::isDiceEnabled() const { return drawDiceButton_ && drawDiceButton_->isEnabled(); }

// Gives null when current_ is off the board. The pointer is borrowed from the handle in steps_ and
// must not be kept beyond it.
model::_AreaStep* AdventureMapScene::currentStep() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= steps_.size()) return nullptr;
    return &*steps_[static_cast<std::size_t>(current_)];
}

myui::Step* AdventureMapScene::getStepNode(int index) const {
    return objectLayer_ ? platform::dyncast<myui::Step>(objectLayer_->getChildByTag(kStepTagBase + index)) : nullptr;
}

myui::Dice* AdventureMapScene::getDice() const {
    return root_ ? platform::dyncast<myui::Dice>(root_->getChildByTag(kStepTagBase - 1)) : nullptr;
}

layer::BattleLayer* AdventureMapScene::getBattleLayer() const {
    return platform::dyncast<layer::BattleLayer>(getChildByTag(kBattleLayerTag));
}

// The pointers are borrowed and follow the order of party_, on which stored HP and MP depend. They
// must not be used after onExit() has emptied party_.
std::vector<model::BattleChara*> AdventureMapScene::partyPointers() const {
    std::vector<model::BattleChara*> party;
    for (const auto& member : party_) party.push_back(member.get());
    return party;
}

// Actions and the timeline are stopped before the node leaves, so that the old effect does not go
// on calling into the scene. An effect's own callback may come here too, as onClearFinish() does.
void AdventureMapScene::removeEffect() {
    if (!effect_) return;
    effect_->stopAllActions();
    if (auto* animation = platform::layout::AnimationManager::forNode(effect_.get())) animation->stop();
    effect_->removeFromParent();
    effect_ = nullptr;
}

// Switched off once the battle layer is up and on again in onBattleFinish(). A reward window
// closed in between would otherwise run onRewardClose() and enable the die beneath the battle.
void AdventureMapScene::listenToRewards(bool listen) {
    event::EventManager* bus = event::EventManager::sharedManager();
    if (listen) {
        bus->addListener(layer::RewardDialogLayer::kCloseEvent, this);
    } else {
        bus->removeListener(layer::RewardDialogLayer::kCloseEvent, this);
    }
}

// --- The die and moving ------------------------------------------------------------------------

void AdventureMapScene::onDrawDice() {
    if (closing_ || !isDiceEnabled() || !root_) return;
    postText("se_start", std::string(kResources) + "se/select.mp3");
    // Allows one random encounter for this throw. It is cleared when an encounter strikes or when
    // the party stops.
    thrown_ = true;
    setDiceEnabled(false);
    // The old die has the same tag, so it must go before getDice() can find the new one, which
    // onDiceFinish() compares with the sender.
    if (myui::Dice* old = getDice()) old->removeFromParent();
    myui::Dice* dice = myui::Dice::create();
    dice->setPosition(platform::Point(root_->convertToNodeSpace(getContentCenter(0)).x, 70));
    dice->setTag(kStepTagBase - 1);
    root_->addChild(dice, 105);
    // The number is settled before the die is shown; the animation merely presents it.
    diceResult_ = drawDice(current_);
    dice->show(diceResult_);
}

void AdventureMapScene::onDiceFinish(myui::Dice* dice) {
    // A finish event from a die that has since been replaced, or one without a die, moves nobody.
    if (!dice || dice != getDice()) return;
    // A throw past the end stops on the last step: with 10 steps, target 7 and a 5, the smaller of
    // 12 and 9 is 9.
    target_ = std::min(target_ + dice->getResult(), static_cast<int>(steps_.size()) - 1);
    if (current_ < target_) {
        moveStepAnimation();
    } else {
        // The party already stands on the last step, so there is nowhere to hop and the stop is
        // handled again.
        processCurrentStep();
    }
}

void AdventureMapScene::moveStepAnimation() {
    if (current_ + 1 >= static_cast<int>(steps_.size()) || !partyNode_) return;
    // Advanced before the hop, so during the jump current_ already names the landing step, and the
    // callback works on that one.
    ++current_;
    partyNode_->runAction(platform::Sequence::create(
        {platform::JumpTo::create(kJumpSeconds, currentStep()->getPosition(), 20, 1),
         platform::CallFunc::create([this] { moveStepAnimationCallback(); })}));
}

void AdventureMapScene::moveStepAnimationCallback() {
    postText("se_start", std::string(kResources) + "se/step.mp3");
    model::_AreaStep* step = currentStep();
    if (!step) return;
    // No pickable party means no encounter, so the roll is not made either.
    if (thrown_ && step->canEncounter() && model::_AreaEnemy::canDraw(step->enemy_group_id) &&
        step->drawEnemyEncount()) {
        // One encounter per throw: target_ stays as it is, so onBattleFinish() walks the remaining
        // hops, and those no longer roll.
        thrown_ = false;
        processStepEnemy();
        return;
    }
    // An enemy step cuts the throw short: with target 8 and an enemy on 5, the party stops on 5
    // and the other three hops are lost. Without a party to draw it is walked over like any other
    // step.
    if (step->getStep() == model::_AreaStep::kEnemy && model::_AreaEnemy::canDraw(step->enemy_group_id)) target_ = current_;
    if (current_ < target_) {
        moveStepAnimation();
    } else {
        processCurrentStep();
    }
}

// --- Stops ---------------------------------------------------------------------------------------

void AdventureMapScene::processCurrentStep() {
    model::_AreaStep* step = currentStep();
    if (!step) return;
    thrown_ = false;
    // The goal is tested before finds because its effect comes first; a find on the goal is
    // started later by onClearFinish().
    if (step->isGoal()) {
        processGoal();
        return;
    }
    const int i = current_;
    // The taken mark keeps a second stop on the same step from giving its items again.
    const bool find = step->isStep() && !step->isTaken() &&
                      (step->getStep() == model::_AreaStep::kNormal || step->getStep() == model::_AreaStep::kRare);
    if (find) {
        startFind(step->getStep() == model::_AreaStep::kRare);
    } else {
        marrowdin::Transaction transaction(model::_UserArea::getConnection());
        // Recorded here just for stops without a find, since startFind() commits the stop together
        // with its items.
        model::AdventureRecord::recordStop(areaRow_, i);
        transaction.commit();
        logCommit("stop", areaRow_, areaId_, i, 0);
        if (step->isEnemyStep() && !step->isTaken() && model::_AreaEnemy::canDraw(step->enemy_group_id)) {
            step->setTaken(true);
            processStepEnemy();
        } else {
            // Event steps, empty steps and enemy steps without a party let the party throw again.
            setDiceEnabled(true);
        }
    }
    // Posted after the branches above, so the stop has been handled by the time the script moves
    // on.
    if (!cleared(kTutorial) && i == kTutorialStopStep) postScriptCall(2);
}

// Draws the items, commits them with the stop or the cleared area, and then plays the effect. When
// that ends, onItemGetFinish() shows the list, and closing the list leads to onRewardClose().
void AdventureMapScene::startFind(bool rare) {
    model::_AreaStep* step = currentStep();
    if (!step || !objectLayer_ || !root_) return;
    // Drawn with the clear count from before the commit, because on the goal the commit goes
    // through clearArea().
    rewards_ = model::AreaItemFind::drawRewardItem(*step, areaId_, areaRow_->clear_count, companions_);
    step->setTaken(true);
    // Read before the grant collects them, for the windows' "new" marks.
    newItems_.clear();
    for (const model::RewardData& reward : rewards_)
        if (reward.isItem() && model::_UserItemCollection::isNew(reward.getItemId())) newItems_.insert(reward.getItemId());
    {
        // The stop and what it gives are one commit, made before any effect: an interruption
        // can lose neither and repeat neither.
        const int clears = areaRow_->clear_count;
        marrowdin::Transaction transaction(model::_UserArea::getConnection());
        if (step->isGoal()) {
            model::AdventureRecord::clearArea(areaRow_, dungeonId_);
            // Makes the closing reward window leave the board, and makes a further onClearFinish()
            // return without clearing the area twice.
            onGoal_ = true;
        } else {
            model::AdventureRecord::recordStop(areaRow_, current_);
        }
        model::AdventureRecord::grantItems(rewards_);
        transaction.commit();
        // Named by the clear count the adventure had, so the goal's line names its own adventure.
        PLATFORM_LOG_INFO("AdventureMapScene: commit %s area %d clear %d step %d pieces %d",
                          step->isGoal() ? "goal" : "find", areaId_, clears, current_, piecesOf(rewards_));
    }
    if (myui::Step* node = getStepNode(current_)) node->setVisibleAll(false);
    removeEffect();
    platform::Node* effect =
        platform::layout::LayoutReader::load(rare ? kTresureOpenPath : kItemGetPath, this, myui::createCustomClassLibrary());
    // With no layout there is no timeline to call onItemGetFinish(), so it is called directly and
    // the party still sees what it got.
    if (!effect) {
        onItemGetFinish();
        return;
    }
    effect_ = effect;
    // The parent has to match the coordinates: the rare effect is centred in root_, whereas the
    // normal one sits at the step, whose position is measured in objectLayer_.
    if (rare) {
        effect->setPosition(boardCentreInRoot());
        root_->addChild(effect, kEffectZ);
    } else {
        effect->setPosition(step->getPosition());
        objectLayer_->addChild(effect, kEffectZ);
    }
}

void AdventureMapScene::onItemGetFinish() {
    // Granted when the find began; what is left is to show the list.
    layer::RewardDialogLayer* list = layer::RewardDialogLayer::create();
    list->setPosition(boardCentre());
    list->setNewItemsBeforeGrant(newItems_);
    list->setRewardData(rewards_);
    addChild(list, 112);
}

// Ends a find: elsewhere than on the goal the die is handed back. On the goal the board closes,
// except while the tutorial is uncleared, when the script is sent a 3 and nothing is closed here.
void AdventureMapScene::onRewardClose() {
    removeEffect();
    if (!onGoal_) {
        setDiceEnabled(true);
        return;
    }
    if (!cleared(kTutorial)) {
        postScriptCall(3);
    } else {
        onClose();
    }
}

void AdventureMapScene::processGoal() {
    removeEffect();
    platform::Node* effect = platform::layout::LayoutReader::load(kGoalPath, this, myui::createCustomClassLibrary());
    // Without the effect nothing would call onClearFinish() later, so it runs now and the
    // adventure can still end.
    if (!effect || !root_) {
        onClearFinish();
        return;
    }
    effect_ = effect;
    effect->setPosition(boardCentreInRoot());
    root_->addChild(effect, kEffectZ);
}

// Turns the end of the goal effect into the cleared area. A goal with a normal or rare find leaves
// the commit to startFind(), so clearing and items stay together; otherwise the area is cleared
// here with no items.
void AdventureMapScene::onClearFinish() {
    removeEffect();
    model::_AreaStep* step = currentStep();
    // onGoal_ is set once the clear is under way, so a repeated call stops here.
    if (!step || onGoal_) return;
    if (step->getStep() == model::_AreaStep::kNormal || step->getStep() == model::_AreaStep::kRare) {
        startFind(step->getStep() == model::_AreaStep::kRare);
        return;
    }
    // A goal drawn empty still ends the adventure, with an empty find.
    rewards_.clear();
    newItems_.clear();
    {
        const int clears = areaRow_->clear_count;
        marrowdin::Transaction transaction(model::_UserArea::getConnection());
        model::AdventureRecord::clearArea(areaRow_, dungeonId_);
        transaction.commit();
        PLATFORM_LOG_INFO("AdventureMapScene: commit goal area %d clear %d step %d pieces 0", areaId_, clears, current_);
    }
    onGoal_ = true;
    // The empty window is shown as well, because its close event is what takes the party off the
    // board.
    onItemGetFinish();
}

// --- Battles -------------------------------------------------------------------------------------

void AdventureMapScene::processStepEnemy() {
    model::_AreaStep* step = currentStep();
    if (!step) return;
    setDiceEnabled(false);
    model::_UserBattle::ptr battle = model::_UserBattle::get();
    // An unfinished battle against this step's enemy group keeps its stored party, so a restart
    // cannot swap the enemies for others. If that party is no longer in the game data, a new one
    // is drawn instead.
    battleRetry_ = battle->in_battle != 0 && battle->enemy_group_id == step->enemy_group_id &&
                   battle->enemy_party_id != 0 && model::_EnemyParty::findOne(battle->enemy_party_id);
    if (battleRetry_) {
        battlePartyId_ = battle->enemy_party_id;
    } else {
        const model::_AreaEnemy::ptr pick = model::_AreaEnemy::drawEnemy(step->enemy_group_id);
        battlePartyId_ = pick ? pick->enemy_party_id : 0;
    }
    // With no party to fight, nothing is written and the party may throw again.
    if (battlePartyId_ == 0) {
        setDiceEnabled(true);
        return;
    }
    {
        // Everything a restart needs to resume this battle is in the first commit.
        marrowdin::Transaction transaction(model::_UserBattle::getConnection());
        battle->in_battle = 1;
        // current_ and target_ come back through setupStepData() as step_index and next_step,
        // which is how the rest of the throw survives a restart.
        battle->updateMetaData(dungeonId_, areaId_, current_, step->enemy_group_id, battlePartyId_, target_);
        // setupChara() reads HP and MP back by index, so both lists have to come from party_ in
        // its own order.
        battle->updateHp(partyPointers());
        battle->updateMp(partyPointers());
        battle.save();
        transaction.commit();
        logCommit("battle", areaRow_, areaId_, current_, 0);
    }
    battleEffectStart();
}

// Starts the effect whose timeline drives the rest: at full black the battle layer is built behind
// it, and at its end the effect is removed.
void AdventureMapScene::battleEffectStart() {
    if (platform::Node* old = getChildByTag(kBattleEffectTag)) old->removeFromParent();
    battleFailed_ = false;
    platform::Node* effect = platform::layout::LayoutReader::load(kBattleStartPath, this, myui::createCustomClassLibrary());
    if (!effect) {
        // Called in the order the effect would use: the battle must exist before the second call
        // can run the battle tutorial.
        onBattleStartEffectBlackOutFinish();
        onBattleStartEffectFinish();
        return;
    }
    effect->setPosition(boardCentre());
    effect->setTag(kBattleEffectTag);
    addChild(effect, 202);
}

void AdventureMapScene::onBattleStartEffectBlackOutStart() {
    platform::Node* effect = getChildByTag(kBattleEffectTag);
    auto* animation = effect ? platform::layout::AnimationManager::forNode(effect) : nullptr;
    // A skip and the timeline can both ask for the blackout. One already running is left alone,
    // because starting it afresh would delay its end and with it the battle.
    if (animation && animation->getRunningSequenceName() != kBlackOut) animation->runSequence(kBlackOut);
}

void AdventureMapScene::onBattleStartEffectBlackOutFinish() {
    // The tag has to be free, or getBattleLayer() could find the old battle.
    if (platform::Node* old = getChildByTag(kBattleLayerTag)) old->removeFromParent();
    model::_AreaStep* step = currentStep();
    if (step && step->isTaken())
        if (myui::Step* node = getStepNode(current_)) node->setVisibleAll(false);
    const std::string place = std::to_string(dungeonId_) + "_" + std::to_string(areaId_);
    analytics::GA::sendEvent("battle", place + (battleRetry_ ? "_retry" : "_start"),
                             std::to_string(step ? step->enemy_group_id : 0));
    layer::BattleLayer* battle = layer::BattleLayer::create();
    if (!battle) {
        // A broken install: better the party moves on than the board stands still for good.
        PLATFORM_LOG_ERROR("AdventureMapScene: the battle could not be built; the party moves on");
        marrowdin::Transaction transaction(model::_UserBattle::getConnection());
        model::_UserBattle::ptr row = model::_UserBattle::get();
        row->clearBattle();
        row.save();
        transaction.commit();
        logCommit("battle-failed", areaRow_, areaId_, current_, 0);
        // Just noted here, since the effect is still on screen. onBattleStartEffectFinish() reads
        // the flag and goes on as if a battle had ended.
        battleFailed_ = true;
        return;
    }
    // The battle is handed the board's own BattleChara objects rather than copies, and party_ goes
    // on holding them.
    battle->setup(battlePartyId_, partyPointers());
    battle->setPosition(boardCentre());
    battle->setTag(kBattleLayerTag);
    battle->setBgSprite(platform::Sprite::create(areaPicture(areaId_)));
    battle->setDungeonAndArea(dungeonId_, areaId_);
    addChild(battle, 200);
    // Puts the header between the battle at 200 and the start effect at 202.
    if (getHeader()) getHeader()->setZOrder(201);
    listenToRewards(false);
}

void AdventureMapScene::onBattleStartEffectFinish() {
    if (platform::Node* effect = getChildByTag(kBattleEffectTag)) effect->removeFromParent();
    if (battleFailed_) {
        battleFailed_ = false;
        onBattleFinish();
        return;
    }
    if (!cleared(kBattleTutorial)) util::ScriptRunner::shared()->run("battle_tutorial");
}

// Decides how the walk goes on: hops left from the throw are walked first, an enemy step gives
// back the die, and any other step is now handled as a stop.
void AdventureMapScene::onBattleFinish() {
    battleResume_ = false;
    model::_AreaStep* step = currentStep();
    // Struck on step 4 with target 7, the party still has three hops to make.
    if (current_ < target_) {
        moveStepAnimation();
    } else if (step && step->isEnemyStep()) {
        // processCurrentStep() recorded this stop before it started the battle, so the die is all
        // that is left to give back.
        setDiceEnabled(true);
    } else {
        // The encounter struck on the target step itself, before its stop was handled, so its
        // find, goal or plain stop is still due.
        processCurrentStep();
    }
    startMusic();
    post("HeaderLayer::update_header");
    listenToRewards(true);
}

void AdventureMapScene::onBattleRedire() {
    {
        marrowdin::Transaction transaction(model::_UserArea::getConnection());
        model::AdventureRecord::retire(areaRow_);
        analytics::GA::sendEvent("adventure", "retire", std::to_string(dungeonId_) + "_" + std::to_string(areaId_));
        transaction.commit();
        logCommit("retire", areaRow_, areaId_, current_, 0);
    }
    // The block above has ended the transaction, so the retired adventure is stored before the
    // scene change is sent.
    onClose();
}

void AdventureMapScene::onClose() {
    // The first call wins; later ones send neither the close event nor a second scene change.
    if (closing_) return;
    closing_ = true;
    post(kCloseEvent, this);
    post(SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(layer::IndexAdventure));
}

void AdventureMapScene::onSkipEffect() { onBattleStartEffectBlackOutStart(); }

// --- Events, bindings ----------------------------------------------------------------------------

void AdventureMapScene::onEvent(event::Event* event) {
    if (!event) return;
    // A handler may close the board and lead to its release while the event is still being
    // handled. This reference keeps the scene alive until the method returns.
    platform::RefPtr<AdventureMapScene> keep(this);
    if (event->isEqualKey(myui::Dice::kFinishEvent)) {
        onDiceFinish(platform::dyncast<myui::Dice>(event->getObject()));
    } else if (event->isEqualKey(layer::RewardDialogLayer::kCloseEvent)) {
        onRewardClose();
    } else if (event->isEqualKey(kScriptFinish)) {
        if (!cleared(kTutorial)) model::_UserTutorial::clear(kTutorial);
    } else if (event->isEqualKey(layer::BattleLayer::kBattleFinish)) {
        onBattleFinish();
    } else if (event->isEqualKey(layer::BattleLayer::kBattleRedire)) {
        onBattleRedire();
    }
}

// The names are those the scripts use as globals. A member that the layout did not bind gives a
// null pointer in its pair.
std::vector<std::pair<std::string, platform::Ref*>> AdventureMapScene::getScriptValues() const {
    return {{"rootLayer", root_.get()}, {"drawDiceButton", drawDiceButton_.get()}, {"objectLayer", objectLayer_.get()}};
}

void AdventureMapScene::bindScriptValue(lua_State* L) {
    for (const auto& [name, object] : getScriptValues()) {
        platform::lua::LuaTypeRegistry::pushObject(L, object);
        platform::lua::LuaEngine::setGlobalRaw(L, name.c_str());
    }
    // The function is offered to scripts while a battle layer is on the board, which is why
    // onBattleStartEffectFinish() runs the battle tutorial after the layer has been added.
    if (getBattleLayer()) {
        lua_pushcfunction(L, &setVisibleEnemyNames);
        platform::lua::LuaEngine::setGlobalRaw(L, "setVisibleEnemyNames");
    }
}

bool AdventureMapScene::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma discards what the bind yields and returns true, so a known name counts as handled
    // in any case.
    if (name == "map") return MYUI_BIND_MEMBER(map_, node), true;
    if (name == "drawDiceButton") return MYUI_BIND_MEMBER(drawDiceButton_, node), true;
    if (name == "title") return MYUI_BIND_MEMBER(title_, node), true;
    if (name == "objectLayer") return MYUI_BIND_MEMBER(objectLayer_, node), true;
    return false;
}

// Matches the handler names written in the layouts; an empty handler means that the name or target
// is not this scene's. The lambdas hold a plain this, so they must not be called after the scene
// is gone.
platform::layout::MenuHandler AdventureMapScene::onResolveMenuItemHandler(platform::Ref* target,
                                                                          const std::string& name) {
    if (target != this) return {};
    if (name == "onMapTouch") return [this](platform::Ref*) { onMapTouch(); };
    if (name == "onDrawDice") return [this](platform::Ref*) { onDrawDice(); };
    if (name == "onSkipEffect") return [this](platform::Ref*) { onSkipEffect(); };
    return {};
}

platform::layout::ControlHandler AdventureMapScene::onResolveControlHandler(platform::Ref* target,
                                                                            const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    // Controls share the menu names, and the event mask is dropped on the way. The handler is
    // captured by value because the lambda outlives this call.
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

// These names are called by the effects' timelines, and they are what moves the finds, the goal
// and the battle start forward. A name left out here would stop its sequence at that point.
platform::layout::CallFuncHandler AdventureMapScene::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onItemGetFinish") return [this](platform::Node*) { onItemGetFinish(); };
    if (name == "onClearFinish") return [this](platform::Node*) { onClearFinish(); };
    if (name == "onBattleStartEffectBlackOutStart") return [this](platform::Node*) { onBattleStartEffectBlackOutStart(); };
    if (name == "onBattleStartEffectBlackOutFinish")
        return [this](platform::Node*) { onBattleStartEffectBlackOutFinish(); };
    if (name == "onBattleStartEffectFinish") return [this](platform::Node*) { onBattleStartEffectFinish(); };
    return {};
}

}  // namespace scene
