/*
 * Runs one battle: setup seats the fighters, commands are picked per party member, and startTurn
 * queues both sides by agility. onBattleNext lets one fighter act at a time and is called again
 * when that fighter is done. Effects report over the event bus to onEffectDone, whose counters
 * (skillCount_, itemCount_, turnCount_) decide what a report belongs to, and the turn ends only
 * when the reports and the queue are both finished. Escape, victory and retreat save through
 * BattleRecord, then announce the end by an event before the layer removes itself.
 */
#include "Layer/BattleLayer.h"

#include <algorithm>
#include <cmath>

#include "Analytics/GA.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Manager/SoundEffectParam.h"
#include "Model/BattleChara.h"
#include "Model/BattleRecord.h"
#include "Model/BattleRules.h"
#include "Model/SkillEffect.h"
#include "Model/SpriteChara.h"
#include "Model/_Chara.h"
#include "Model/_EnemyParty.h"
#include "Model/_Equipment.h"
#include "Model/_Skill.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserTutorial.h"
#include "UI/AnyItemSelectPanel.h"
#include "UI/AnyItemSelectWindow.h"
#include "UI/BattleCharaInfo.h"
#include "UI/MemberBinding.h"
#include "Util/Random.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextureCache.h"

namespace layer {

namespace {

using model::BattleChara;

// The order matches places_: the enemies' places come first, so party member i is found at
// kMaxEnemies + i.
constexpr const char* kPlaceNames[] = {"enemy1", "enemy2", "enemy3", "party1", "party2", "party3", "party4"};
constexpr float kMoveSeconds = 0.3f;
constexpr float kHitDelaySeconds = 0.5f;
constexpr float kLiftSeconds = 0.1f;
constexpr float kLift = 30.0f;
constexpr float kResultDelaySeconds = 1.6f;
constexpr int kCommandWindowZ = 50;
constexpr float kCommandHalfWidth = 160.0f - 90.0f;
constexpr int kWindowZ = 150;
constexpr int kResultZ = 120;
constexpr int kEndEffectZ = 300;
// Result panels in party order, left before right and upper row before lower: the third member
// lands at (-70, -90).
const platform::Point kPanelPositions[] = {{-70, 5}, {70, 5}, {-70, -90}, {70, -90}};

event::EventManager* bus() {
    return event::EventManager::sharedManager();
}

const char* text(const char* key) {
    return model::_SystemText::get(key);
}

}  // namespace

BattleLayer* BattleLayer::create() {
    auto* layer = new BattleLayer();
    layer->autorelease();
    return layer->init() ? layer : nullptr;
}

BattleLayer::~BattleLayer() = default;

bool BattleLayer::init() {
    setTouchPriority(kTouchPriority);
    // The load binds buttons, places and labels through onAssignMember, so the particle systems
    // below can be used right after it.
    platform::Node* root = platform::layout::LayoutReader::load(kBaseLayout, this);
    if (!root) {
        PLATFORM_LOG_ERROR("BattleLayer: cannot read %s", kBaseLayout);
        return false;
    }
    base_ = root;
    addChild(root);
    for (platform::ParticleSystem* p : {battleParticle1_.get(), battleParticle2_.get()}) {
        if (!p) continue;
        p->stopSystem();
        p->setVisible(false);
    }
    partyCanAct_ = true;
    return true;
}

// ---- Setup ----

void BattleLayer::setup(int enemyPartyId, const std::vector<model::BattleChara*>& party) {
    // Seats the party first and then builds the enemies. party_ holds the references, while
    // partyView_ lists the same characters as plain pointers for the turn code, so the two must be
    // changed together. Null entries are skipped without leaving a gap: {A, null, B} puts B at
    // index 1, the place "party2". Members beyond kMaxParty are left out.
    enemyPartyId_ = enemyPartyId;
    party_.clear();
    partyView_.clear();
    for (BattleChara* member : party) {
        if (!member || static_cast<int>(party_.size()) >= kMaxParty) continue;
        const int i = static_cast<int>(party_.size());
        party_.emplace_back(member);
        partyView_.push_back(member);
        // Taken off its old parent without clean-up, then cleaned by a call of its own, so a
        // member that had no parent gets the same treatment. The position goes to zero because the
        // place node carries the offset.
        if (member->getParent()) member->removeFromParentAndCleanup(false);
        member->cleanup();
        member->setTarget(nullptr);
        member->setPosition(platform::Point(0, 0));
        member->setVisible(true);
        if (platform::Node* place = places_[kMaxEnemies + i].get()) place->addChild(member);
        member->showCommand();
    }
    for (const auto& enemy : enemies_) enemy->preDelete();
    for (const auto& enemy : enemies_) enemy->removeFromParent();
    enemies_.clear();
    enemyView_.clear();
    model::_EnemyParty::ptr enemyParty = model::_EnemyParty::findOne(enemyPartyId);
    if (!enemyParty) {
        PLATFORM_LOG_ERROR("BattleLayer: no enemy party %d", enemyPartyId);
    } else {
        bossParty_ = enemyParty->isBoss();
        canEscape_ = enemyParty->canEscape();
        const int count = enemyParty->getEnemyCount();
        // n is the slot in the record and picks the place, while enemyView_ is packed: with
        // enemies in slots 1 and 3, the second entry of enemyView_ stands at "enemy3". The loop
        // ends early once the record's enemy count has been reached.
        for (int n = 1; n <= kMaxEnemies && static_cast<int>(enemies_.size()) < count; ++n) {
            model::_Enemy::ptr record = enemyParty->getEnemy(n);
            if (!record) continue;
            BattleChara* enemy = BattleChara::create();
            if (!enemy) continue;
            enemy->setupEnemy(record);
            enemies_.emplace_back(enemy);
            enemyView_.push_back(enemy);
            if (platform::Node* place = places_[n - 1].get()) place->addChild(enemy);
        }
    }
    // What a resumed battle starts from, for the log a restart is checked against.
    std::string hp;
    for (BattleChara* member : partyView_) hp += (hp.empty() ? "" : ",") + std::to_string(member->getHp());
    PLATFORM_LOG_INFO("BattleLayer: enemy party %d against a party of HP %s", enemyPartyId, hp.c_str());
    updatePlayerInfo();
}

void BattleLayer::setBgSprite(platform::Sprite* sprite) {
    if (!bgSprite_ || !sprite || !sprite->getTexture()) return;
    bgSprite_->setTexture(sprite->getTexture());
    bgSprite_->setTextureRect(sprite->getTextureRect());
}

void BattleLayer::setVisibleEnemyNames(bool visible) {
    for (BattleChara* enemy : enemyView_) {
        platform::Node* layout = enemy->getLayout();
        platform::Node* names = layout ? layout->getChildByName("nameNode") : nullptr;
        if (names) names->setVisible(visible);
        for (platform::Node* n : {static_cast<platform::Node*>(enemy->getNameBase()),
                                  static_cast<platform::Node*>(enemy->getNameText()),
                                  static_cast<platform::Node*>(enemy->getLvText())}) {
            if (n) n->setOpacity(255);
        }
    }
}

void BattleLayer::setDungeonAndArea(int dungeonId, int areaId) {
    dungeonId_ = dungeonId;
    areaId_ = areaId;
}

void BattleLayer::updatePlayerInfo() {
    // Slots in partyInfo_ carry the tags 1 to kMaxParty, so member i uses tag i + 1. A slot
    // without a member is hidden, and its labels are left as they were.
    for (int i = 0; i < kMaxParty; ++i) {
        BattleChara* member = i < static_cast<int>(partyView_.size()) ? partyView_[i] : nullptr;
        if (!member) {
            if (platform::Node* slot = partyInfo_ ? partyInfo_->getChildByTag(i + 1) : nullptr)
                slot->setVisible(false);
            continue;
        }
        if (platform::Node* slot = partyInfo_ ? partyInfo_->getChildByTag(i + 1) : nullptr) slot->setVisible(true);
        if (nameTexts_[i]) {
            model::_Chara::ptr chara = model::_Chara::findOne(member->getCharaId());
            nameTexts_[i]->setString(chara ? chara->name : std::string());
        }
        if (hpTexts_[i])
            hpTexts_[i]->setString(model::_SystemText::get("battle.hp.text", member->getHp(), member->getMaxHp()));
        if (mpTexts_[i])
            mpTexts_[i]->setString(model::_SystemText::get("battle.mp.text", member->getMp(), member->getMaxMp()));
    }
}

void BattleLayer::onEnter() {
    myui::ModalLayer::onEnter();
    // The listeners are dropped together in onExit by removeListener(this), so a key added here
    // needs no second entry there.
    for (const char* key : {BattleChara::kEffectDoneEvent, RewardDialogLayer::kCloseEvent, InfoDialogLayer::kOkKey,
                            InfoDialogLayer::kCancelKey, "ItemSelectWindowBase::onClose",
                            BattleChara::kSelectCommandEvent, model::SpriteChara::kTapEvent,
                            myui::BattleCharaInfo::kUpdateExpEvent})
        bus()->addListener(key, this);
    // bossParty_ is set by setup, so setup has to come before the layer enters the scene.
    post("bgm_start", bossParty_ ? "alchemy/bgm/battle_boss.mp3" : "alchemy/bgm/battle.mp3");
}

void BattleLayer::onExit() {
    for (platform::ParticleSystem* p : {battleParticle1_.get(), battleParticle2_.get()})
        if (p) p->unscheduleUpdate();
    for (const auto& enemy : enemies_) enemy->preDelete();
    bus()->removeListener(this);
    myui::ModalLayer::onExit();
}

void BattleLayer::post(const char* key, const std::string& value) {
    bus()->sendEvent(event::Event::make(key, value));
}

// Tells the tutorial script where the player stands: 2 when a command window has opened, 3 when it
// was closed by a second tap or by the attack command. Nothing is sent once the battle tutorial is
// cleared.
void BattleLayer::postTutorialHook(int value) {
    if (model::_UserTutorial::isClear(kBattleTutorial)) return;
    bus()->sendEvent(event::Event::make(kScriptHookEvent, platform::Integer::create(value)));
}

void BattleLayer::setButtonsEnabled(bool enabled) {
    for (platform::ControlButton* b : {battleButton_.get(), itemButton_.get(), escapeButton_.get(), skillButton_.get()})
        if (b) b->setEnabled(enabled);
}

void BattleLayer::analytics(const char* what) const {
    // Dungeon 2, area 5 and "win" give "2_5_win", with the enemy party's id as the last value.
    analytics::GA::sendEvent("battle", std::to_string(dungeonId_) + "_" + std::to_string(areaId_) + "_" + what,
                             std::to_string(enemyPartyId_));
}

// ---- Commands ----

bool BattleLayer::isItemUsed(std::int64_t equipmentId) const {
    // usedItems_ grows during the battle and is emptied only after the outcome has been saved, so
    // an item works once per battle, even across a revival.
    return std::find(usedItems_.begin(), usedItems_.end(), equipmentId) != usedItems_.end();
}

bool BattleLayer::canUseItem(const BattleChara* member) const {
    if (!member || !member->isParty()) return false;
    model::_UserEquipment::ptr row = model::_UserEquipment::get(member->getCharaId(), model::_Equipment::kItemSlot);
    return row && row->hasItem() && !isItemUsed(row.get_id());
}

void BattleLayer::selectMember(BattleChara* member) {
    // A tap on a member works as a toggle. With no window open it opens one for a living member;
    // with one open, a tap on the same member closes it and a tap on another is ignored, so
    // selected_ cannot change under an open window. A running turn, skill list or escape, or a
    // settled outcome, blocks taps.
    if (!member || turnRunning_ || outcome_ != Outcome::None || mode_ == kModeSkill || mode_ == kModeEscape) return;
    if (std::find(partyView_.begin(), partyView_.end(), member) == partyView_.end()) return;
    if (commandWindow_) {
        if (member != selected_) return;
        closeCommandWindow();
        setButtonsEnabled(true);
        postTutorialHook(3);
        return;
    }
    setButtonsEnabled(false);
    if (member->isDied()) {
        setButtonsEnabled(true);
        return;
    }
    platform::Node* window = platform::layout::LayoutReader::load(kCommandLayout, this);
    if (!window) {
        setButtonsEnabled(true);
        return;
    }
    selected_ = member;
    commandWindow_ = window;
    if (platform::Node* place = placeOf(member)) {
        // Above the member, kept on the screen for the members at the edges.
        platform::Point at = place->getPosition();
        // The limit is 160 - 90 = 70, so a place at x = -100 gives a window at -70, while one at
        // 50 keeps its x.
        at.x = std::min(std::max(at.x, -kCommandHalfWidth), kCommandHalfWidth);
        window->setPosition(at);
    }
    if (base_) base_->addChild(window, kCommandWindowZ);
    setPriorityForChildren(window, getTouchPriority() - 1);
    if (commandItemButton_) commandItemButton_->setEnabled(canUseItem(member));
    if (commandSkillButton_)
        commandSkillButton_->setEnabled(!model::_Skill::findMastery(member->getCharaId(), member->getLevel()).empty());
    postTutorialHook(2);
}

void BattleLayer::closeCommandWindow() {
    if (commandWindow_) commandWindow_->removeFromParent();
    // The three references go together: the buttons belong to the removed window and must not be
    // found by getButton any more. selected_ stays, since the next opening sets it anew.
    commandWindow_ = nullptr;
    commandItemButton_ = nullptr;
    commandSkillButton_ = nullptr;
}

// Also the fallback for a cancelled skill list or an item that cannot be used, so leaving the
// window that way still sets a command.
void BattleLayer::onCommandAttack() {
    post("se_start", BattleChara::kSelectSound);
    if (selected_) {
        selected_->setCommandNormal();
        selected_->updateCommandText();
    }
    closeCommandWindow();
    setButtonsEnabled(true);
    postTutorialHook(3);
}

void BattleLayer::onCommandSkill() {
    post("se_start", BattleChara::kSelectSound);
    if (!selected_) return;
    // The mode makes selectMember refuse taps, so selected_ keeps pointing at the caster while the
    // list is open. The command window stays up until onSkillWindowClose.
    mode_ = kModeSkill;
    setButtonsEnabled(false);
    openSkillWindow();
}

void BattleLayer::openSkillWindow() {
    myui::AnyItemSelectWindow* window = myui::AnyItemSelectWindow::create();
    window->setPanelFileName(kSkillPanelLayout);
    // A skill's panel spans the window, so its description reads whole.
    window->setColNum(1);
    window->setOneSelect(true);
    window->setNeedNum(1);
    window->setUseBlankPanel(true);
    window->setUseAnyItems(true);
    window->setTitle(text("battle.window.skill.title"));
    for (const model::_Skill::ptr& skill : model::_Skill::findMastery(selected_->getCharaId(), selected_->getLevel())) {
        // The skill's id travels as the panel's piece id and is read back in onSkillWindowClose.
        myui::AnyItemSelectPanel* panel = myui::AnyItemSelectPanel::create(kSkillPanelLayout, skill->id, 0);
        if (!panel) continue;
        panel->setNameText(skill->name);
        panel->setNumText(model::_SystemText::get("battle.panel.use_mp", skill->getUseMp()));
        panel->setAnyText(skill->detail);
        if (model::_Chara::ptr chara = model::_Chara::findOne(skill->chara_id))
            if (platform::Sprite* face = chara->getSprite()) panel->setSprite(face);
        // A cost equal to the MP left is still allowed: with 10 MP a skill for 10 can be picked,
        // one for 11 cannot.
        panel->setEnabled(skill->getUseMp() <= selected_->getMp() && !selected_->isDied());
        window->addAnyItem(panel);
    }
    window->setup();
    skillWindow_ = window;
    addChild(window, kWindowZ);
}

void BattleLayer::onSkillWindowClose(myui::AnyItemSelectWindow* window) {
    // The id is copied out before the references go, because dropping skillWindow_ can free the
    // window together with its panels. No selected panel gives 0, which is treated as a cancel and
    // falls back to attack.
    myui::ItemSelectPanel* first = window->getSelectPanelFirst();
    const std::int64_t id = first ? first->getPieceId() : 0;
    // A cancel leaves the window where it is.
    if (window->getParent()) window->removeFromParent();
    skillWindow_ = nullptr;
    mode_ = kModeNone;
    if (id == 0 || !selected_) {
        onCommandAttack();
        return;
    }
    selected_->setCommandSkill(static_cast<int>(id));
    selected_->updateCommandText();
    closeCommandWindow();
    setButtonsEnabled(true);
}

void BattleLayer::onCommandItem() {
    post("se_start", BattleChara::kSelectSound);
    if (!selected_ || !canUseItem(selected_)) {
        onCommandAttack();
        return;
    }
    selected_->setCommandItem();
    selected_->updateCommandText();
    closeCommandWindow();
    setButtonsEnabled(true);
}

// ---- A turn ----

void BattleLayer::onBattle() {
    if (turnRunning_ || outcome_ != Outcome::None || commandWindow_) return;
    startTurn();
}

void BattleLayer::startTurn() {
    // Starts a turn from the battle button or after a failed escape. turnCount_ is the number of
    // reports awaited, one per fighter, the dead included: four members against three enemies make
    // 7. The count and queueDone_ have to be set before onBattleNext, which can raise reports at
    // once.
    mode_ = kModeTurn;
    turnRunning_ = true;
    queueDone_ = false;
    turnCount_ = static_cast<int>(partyView_.size() + enemyView_.size());
    setButtonsEnabled(false);
    for (BattleChara* f : enemyView_) f->setTarget(nullptr);
    for (BattleChara* f : partyView_) {
        f->setTarget(nullptr);
        f->hideCommand();
    }
    // Equal agility keeps the enemies (in place order) before the party (in party order).
    std::vector<BattleChara*> order(enemyView_);
    order.insert(order.end(), partyView_.begin(), partyView_.end());
    // The comparison is strictly greater, so the fastest comes first: an enemy with 10 against
    // members with 12 and 10 gives member 12, enemy 10, member 10. The order is fixed once per
    // turn, so a change of agility during the turn does not reorder the queue.
    std::stable_sort(order.begin(), order.end(),
                     [](const BattleChara* a, const BattleChara* b) { return a->getAgi() > b->getAgi(); });
    queue_.assign(order.begin(), order.end());
    onBattleNext();
}

bool BattleLayer::otherSideStands(const BattleChara* fighter) const {
    const std::vector<BattleChara*>& other = fighter->isEnemy() ? partyView_ : enemyView_;
    return std::any_of(other.begin(), other.end(), [](const BattleChara* c) { return !c->isDying(); });
}

void BattleLayer::onBattleNext() {
    // A fighter that does nothing reports at once, inside this loop; acting ones come back here
    // when their animation ends.
    while (!queue_.empty()) {
        BattleChara* fighter = queue_.front();
        queue_.pop_front();
        // A fighter passes when dead, when the escape has failed and it belongs to the party, or
        // when nobody on the other side is left standing. noAction still gives its report, so
        // turnCount_ goes down for it too.
        const bool acts = !fighter->isDied() && (fighter->isEnemy() || partyCanAct_) && otherSideStands(fighter);
        if (!acts) {
            fighter->noAction();
            continue;
        }
        if (fighter->isCommandItem()) {
            useItemAttack(fighter);
        } else if (fighter->isCommandSkill()) {
            skillAttack(fighter);
        } else {
            normalAttack(fighter);
        }
        return;
    }
    onBattleAnimationFinish();
}

platform::Node* BattleLayer::placeOf(const BattleChara* fighter) const {
    return fighter ? fighter->getParent() : nullptr;
}

// Enemies strike a random member still standing. The party strikes the first enemy until it is
// dying, then searches from the back: with three enemies the order is 1, 3, 2. With no target, or
// no place to walk from or to, the fighter passes through noAction.
void BattleLayer::normalAttack(BattleChara* attacker) {
    BattleChara* target = nullptr;
    if (attacker->isEnemy()) {
        std::vector<BattleChara*> candidates;
        for (BattleChara* m : partyView_)
            if (!m->isDying()) candidates.push_back(m);
        if (!candidates.empty()) target = candidates[model::BattleRules::drawIndex(static_cast<int>(candidates.size()))];
    } else if (!enemyView_.empty()) {
        target = enemyView_.front();
        if (target->isDying()) {
            target = nullptr;
            for (auto it = enemyView_.rbegin(); it != enemyView_.rend(); ++it)
                if (!(*it)->isDying()) {
                    target = *it;
                    break;
                }
        }
    }
    platform::Node* place = placeOf(attacker);
    platform::Node* targetPlace = placeOf(target);
    if (!target || !place || !targetPlace) {
        attacker->noAction();
        onBattleNext();
        return;
    }
    attacker->setTarget(target);
    // Damage is worked out before the attacker walks and only booked; consumeHp takes it off when
    // the blow lands.
    target->addReservedDamage(target->calcDamage(attacker));
    attacker->setVisibleHp(false);
    // The place moves, not the character inside it, and home is stored to return to the exact
    // spot. The action lasts 0.3 + 0.5 + 0.3 = 1.1 seconds, and the next fighter starts only at
    // its end. The two references keep both fighters alive that long.
    const platform::Point home = place->getPosition();
    platform::RefPtr<BattleChara> keepAttacker(attacker), keepTarget(target);
    place->runAction(platform::Sequence::create(
        {platform::MoveTo::create(kMoveSeconds, targetPlace->getPosition()),
         platform::CallFunc::create([this, keepAttacker, keepTarget] {
             playAttackEffect(keepAttacker.get(), keepTarget.get());
         }),
         platform::DelayTime::create(kHitDelaySeconds), platform::CallFunc::create([keepTarget] {
             // Rounded up before it is taken off, so a booked 12.25 is passed on as 13.
             keepTarget->consumeHp(static_cast<int>(std::ceil(static_cast<float>(keepTarget->getReservedDamage()))));
         }),
         platform::MoveTo::create(kMoveSeconds, home), platform::CallFunc::create([this, keepAttacker] {
             keepAttacker->setVisibleHp(true);
             if (battleParticle2_) battleParticle2_->setVisible(false);
             onBattleNext();
         })}));
}

void BattleLayer::playAttackEffect(BattleChara* attacker, BattleChara* target) {
    const std::string sound = model::BattleRules::drawAttackSound(attacker->getAtkType());
    // A critical blow uses fixed values; a normal one varies between blows: a draw of 0.5 gives
    // 0.6 * 0.5 + 0.7 = 1.0.
    manager::SoundEffectParam* param = attacker->isCritical()
                                           ? manager::SoundEffectParam::create(sound, 1.5f, 1.1f)
                                           : manager::SoundEffectParam::create(
                                                 sound, 0.6f * util::Random::drawUnit() + 0.7f, 1.0f);
    bus()->sendEvent(event::Event::make("se_start", param));
    if (battleParticle2_ && placeOf(target)) {
        platform::Node* parent = battleParticle2_->getParent();
        platform::Node* targetPlace = placeOf(target);
        // The particle system and the place can have different parents, so the point goes through
        // world space.
        const platform::Point world = targetPlace->getParent()->convertToWorldSpace(targetPlace->getPosition());
        battleParticle2_->setPosition(parent ? parent->convertToNodeSpace(world) : world);
        battleParticle2_->resetSystem();
        battleParticle2_->setVisible(true);
    }
}

// Lifts the caster, plays the skill's layout effect if there is one, then applies the skill in
// onUseSkillFinish. Caster, id and target are kept in members because the effect's end arrives as
// a named call from the layout, which does not carry them. Without a place the lift is skipped;
// without an effect the skill applies at once.
void BattleLayer::skillAttack(BattleChara* caster) {
    platform::Node* place = placeOf(caster);
    skillCaster_ = caster;
    skillId_ = caster->getCommandSkillId();
    platform::RefPtr<BattleLayer> keep(this);
    auto start = [this, keep] {
        model::_Skill::ptr skill = model::_Skill::findOne(skillId_);
        if (!skill) {
            onUseSkillFinish();
            return;
        }
        // Only a damage skill with target 1 aims at one enemy; for others skillTarget_ stays null.
        const bool single = skill->type == model::_Skill::kDamage && skill->target == 1;
        if (single) {
            // Always a living enemy, with or without an effect: a fallen one would waste the MP.
            std::vector<BattleChara*> living;
            for (BattleChara* e : enemyView_)
                if (!e->isDied()) living.push_back(e);
            skillTarget_ = living.empty() ? nullptr
                                          : living[model::BattleRules::drawIndex(static_cast<int>(living.size()))];
        }
        const bool hasEffect = !skill->effect.empty() && skill->effect != "none";
        platform::Node* effect = hasEffect ? platform::layout::LayoutReader::load(skill->getEffectKIVOName(), this) : nullptr;
        if (!effect || !battleLayer_) {
            onUseSkillFinish();
            return;
        }
        effect->setTag(kEffectTag);
        if (single && skillTarget_ && placeOf(skillTarget_)) {
            platform::Node* tp = placeOf(skillTarget_);
            // A single-target effect is moved over its target, from the place's parent to
            // battleLayer_ by way of world space; other effects keep the position they were loaded
            // with.
            effect->setPosition(battleLayer_->convertToNodeSpace(tp->getParent()->convertToWorldSpace(tp->getPosition())));
        }
        battleLayer_->addChild(effect);
    };
    if (!place) {
        start();
        return;
    }
    place->runAction(platform::Sequence::create(
        {platform::MoveBy::create(kLiftSeconds, platform::Point(0, kLift)), platform::CallFunc::create(start)}));
}

void BattleLayer::onUseEffectFinish() {
    if (battleLayer_) battleLayer_->removeChildByTag(kEffectTag);
    onUseSkillFinish();
}

void BattleLayer::onUseSkillFinish() {
    model::_Skill::ptr skill = model::_Skill::findOne(skillId_);
    // A party member whose character owns the skill replaces the stored caster for the
    // calculation; skillCaster_ itself stays, since that is who steps back.
    BattleChara* caster = skillCaster_;
    if (skill) {
        for (BattleChara* m : partyView_)
            if (m->getCharaId() == skill->chara_id) caster = m;
    }
    if (!skill) {
        skillCount_ = 0;
        onSkillFinish();
        return;
    }
    // Set before the effect: its reports come in during the call.
    skillCount_ = model::SkillEffect::reportsOfSkill(*skill, partyView_, enemyView_);
    // Remembered before the call, because reports during applySkill can bring skillCount_ down to
    // 0 and finish the skill from onEffectDone. Testing the count afterwards would finish it twice
    // and call the next fighter twice.
    const bool nothing = skillCount_ == 0;
    model::SkillEffect::applySkill(*skill, caster, partyView_, enemyView_, skillTarget_);
    if (nothing) onSkillFinish();
}

void BattleLayer::onSkillFinish() {
    BattleChara* caster = skillCaster_;
    // Cleared before stepBack, which may start the next fighter at once and so set these members
    // for another skill.
    skillCaster_ = nullptr;
    skillTarget_ = nullptr;
    stepBack(caster);
}

// Ends a skill or item turn. The reports of the effect were taken by skillCount_ or itemCount_, so
// noAction here gives the one report the turn counts for this fighter. The move by -30 undoes the
// lift by 30 before the next fighter starts.
void BattleLayer::stepBack(BattleChara* fighter) {
    if (!fighter) {
        onBattleNext();
        return;
    }
    fighter->noAction();
    platform::Node* place = placeOf(fighter);
    if (!place) {
        onBattleNext();
        return;
    }
    platform::RefPtr<BattleLayer> keep(this);
    place->runAction(platform::Sequence::create({platform::MoveBy::create(kLiftSeconds, platform::Point(0, -kLift)),
                                                 platform::CallFunc::create([this, keep] { onBattleNext(); })}));
}

void BattleLayer::useItemAttack(BattleChara* user) {
    // Lifts the user and applies the item to the party. An item whose row is gone or that was used
    // already has no effect, but the turn is spent all the same.
    itemUser_ = user;
    platform::RefPtr<BattleLayer> keep(this);
    auto use = [this, keep] {
        BattleChara* u = itemUser_;
        model::_UserEquipment::ptr row =
            u ? model::_UserEquipment::findOne(static_cast<int>(u->getCommandEquipmentId())) : model::_UserEquipment::ptr();
        model::_Equipment::ptr record = row ? row->getEquipment() : model::_Equipment::ptr();
        if (!row || !record || isItemUsed(row.get_id())) {
            itemCount_ = 0;
            onUseItemFinish();
            return;
        }
        usedItems_.push_back(row.get_id());
        itemCount_ = model::SkillEffect::reportsOfItem(*record, partyView_);
        const bool nothing = itemCount_ == 0;
        model::SkillEffect::applyItem(*record, partyView_);
        if (nothing) onUseItemFinish();
    };
    platform::Node* place = placeOf(user);
    if (!place) {
        use();
        return;
    }
    place->runAction(platform::Sequence::create(
        {platform::MoveBy::create(kLiftSeconds, platform::Point(0, kLift)), platform::CallFunc::create(use)}));
}

void BattleLayer::onUseItemFinish() {
    BattleChara* user = itemUser_;
    itemUser_ = nullptr;
    stepBack(user);
}

void BattleLayer::onEffectDone() {
    // One event key serves three counters, and the order of the tests decides whose report it is.
    // A skill with three reports takes three events; the third calls onSkillFinish, whose noAction
    // sends a further event that finds skillCount_ at 0 and lowers turnCount_, for example from 7
    // to 6. The counter must therefore reach 0 before the finish method runs.
    if (skillCount_ > 0) {
        if (--skillCount_ == 0) onSkillFinish();
        return;
    }
    if (itemCount_ > 0) {
        if (--itemCount_ == 0) onUseItemFinish();
        return;
    }
    // Reports outside a turn, or beyond the number awaited, are dropped.
    if (turnCount_ <= 0) return;
    --turnCount_;
    updatePlayerInfo();
    tryFinishTurn();
}

void BattleLayer::onBattleAnimationFinish() {
    // Reached when queue_ is empty. Restores what a turn has changed: commands show again for the
    // living, and partyCanAct_ returns to true after a failed escape.
    for (BattleChara* e : enemyView_) e->clearAppend();
    for (BattleChara* m : partyView_) {
        m->clearAppend();
        if (!m->isDied()) m->showCommand();
    }
    for (BattleChara* m : partyView_) m->updateCommandText();
    partyCanAct_ = true;
    queueDone_ = true;
    tryFinishTurn();
}

void BattleLayer::tryFinishTurn() {
    // Both the last report and the last fighter's return are awaited, in whichever order they
    // come, so no new turn can start while a fighter is still on its way back.
    if (!turnRunning_ || turnCount_ > 0 || !queueDone_) return;
    turnRunning_ = false;
    mode_ = kModeNone;
    setButtonsEnabled(true);
    // The party is tested first, so a turn that fells both sides counts as lost.
    if (allDead(partyView_)) {
        setButtonsEnabled(false);
        showMagicItemOffer();
    } else if (allDead(enemyView_)) {
        setButtonsEnabled(false);
        showBattleResult(true);
    }
}

bool BattleLayer::allDead(const std::vector<BattleChara*>& side) const {
    // True for an empty side as well, as std::all_of is true for an empty range.
    return std::all_of(side.begin(), side.end(), [](const BattleChara* c) { return c->isDied(); });
}

// ---- Escape ----

void BattleLayer::onEscape() {
    if (turnRunning_ || outcome_ != Outcome::None || commandWindow_ || mode_ == kModeEscape) return;
    if (!canEscape_) return;
    mode_ = kModeEscape;
    setButtonsEnabled(false);
    // The draw is settled before the message appears; the message only announces it. After a
    // failed draw partyCanAct_ is false, so in the turn that follows the enemies act and the party
    // passes.
    escaped_ = model::BattleRules::drawEscape(enemyView_, partyView_);
    partyCanAct_ = escaped_;
    platform::Node* info = platform::layout::LayoutReader::load(kInfoLayout, this);
    if (!info) {
        onBattleInfoFinish();
        return;
    }
    if (auto* label = platform::dyncast<platform::Label>(info->getChildByTag(2)))
        label->setString(text(escaped_ ? "battle.escape.success" : "battle.escape.fail"));
    info->setTag(kInfoTag);
    addChild(info, kWindowZ);
}

void BattleLayer::onBattleInfoFinish() {
    removeChildByTag(kInfoTag);
    // The mode changes on the first pass, so a repeated call ends here.
    if (mode_ != kModeEscape) return;
    if (escaped_) {
        onEscapeFinish();
    } else {
        startTurn();
    }
}

void BattleLayer::onEscapeFinish() {
    outcome_ = Outcome::Escaped;
    mode_ = kModeNone;
    model::BattleRecord::saveEscape(partyView_, usedItems_);
    usedItems_.clear();
    analytics("escape");
    startEndEffect();
}

// ---- Result ----

void BattleLayer::showBattleResult(bool victory) {
    // Shows the result screen for either ending. The layout is built on the first call and kept in
    // resultNode_. For a victory the OK button waits for the experience panels; for a defeat it is
    // enabled at once and leads to battleRetire.
    victory_ = victory;
    if (!resultNode_) {
        platform::Node* result = platform::layout::LayoutReader::load(kResultLayout, this);
        if (!result) {
            PLATFORM_LOG_ERROR("BattleLayer: cannot read %s", kResultLayout);
            if (victory) onRewardFinish();
            return;
        }
        resultNode_ = result;
        addChild(result, kResultZ);
        setPriorityForChildren(result, getTouchPriority() - 1);
        panels_.clear();
        for (std::size_t i = 0; i < partyView_.size() && i < 4; ++i) {
            myui::BattleCharaInfo* panel = myui::BattleCharaInfo::create();
            if (!panel) continue;
            panel->setPosition(kPanelPositions[i]);
            panel->setChara(partyView_[i]);
            result->addChild(panel);
            panels_.emplace_back(panel);
        }
        if (winNode_) winNode_->setZOrder(100);
        if (loseNode_) loseNode_->setZOrder(100);
        post("bgm_stop", "");
    }
    if (winNode_) winNode_->setVisible(victory);
    if (loseNode_) loseNode_->setVisible(!victory);
    if (!victory) {
        outcome_ = Outcome::Defeated;
        for (const auto& panel : panels_) {
            if (panel->getAddExpNode()) panel->getAddExpNode()->setVisible(false);
        }
        if (resultOkButton_) resultOkButton_->setEnabled(true);
        post("se_start", "kivoResources/alchemy/se/battle/battle_result_defeat.mp3");
        return;
    }
    outcome_ = Outcome::Victory;
    expGain_ = model::BattleRules::expPerMember(enemyView_, partyView_);
    for (const auto& panel : panels_) panel->setAddExpText(expGain_);
    // One animation is awaited per panel, and onPanelDone counts them down. With no panels nothing
    // would report, so the button is enabled at once.
    panelsRunning_ = static_cast<int>(panels_.size());
    if (resultOkButton_) resultOkButton_->setEnabled(panelsRunning_ == 0);
    platform::RefPtr<BattleLayer> keep(this);
    runAction(platform::Sequence::create({platform::DelayTime::create(kResultDelaySeconds),
                                          platform::CallFunc::create([this, keep] {
                                              // The copy holds the panels while the loop runs, so
                                              // a change to panels_ during an animation start
                                              // cannot upset it.
                                              std::vector<platform::RefPtr<myui::BattleCharaInfo>> panels(panels_);
                                              for (const auto& panel : panels) panel->startAddExpAnimation(expGain_);
                                          })}));
    post("se_start", "kivoResources/alchemy/se/battle/battle_result_victory.mp3");
}

void BattleLayer::onPanelDone(myui::BattleCharaInfo* panel) {
    // The event goes over a shared bus, so panels of other owners, and null, are sorted out by
    // comparing pointers.
    const bool mine = std::any_of(panels_.begin(), panels_.end(), [panel](const auto& p) { return p.get() == panel; });
    if (!mine || panelsRunning_ <= 0) return;
    if (--panelsRunning_ == 0 && resultOkButton_) resultOkButton_->setEnabled(true);
}

void BattleLayer::onResultOk() {
    if (resultOkButton_) resultOkButton_->setEnabled(false);
    if (!victory_) {
        battleRetire();
        return;
    }
    if (ending_) return;
    drawReward();
    if (rewardList_.empty()) {
        onRewardFinish();
        return;
    }
    RewardDialogLayer* rewards = RewardDialogLayer::create();
    // The layer sets itself as the object so that onEvent can tell its own reward window from
    // another's.
    rewards->setObject(this);
    rewards->setRewardData(rewardList_);
    rewards->setPosition(platform::Point(0, 0));
    rewardLayer_ = rewards;
    addChild(rewards, kWindowZ);
}

void BattleLayer::drawReward() {
    // drops_ is what gets saved, rewardList_ the merged form for the window; both come from the
    // same draw, so the window shows what will be saved.
    drops_ = model::BattleRules::drawRewards(enemyView_);
    rewardList_ = model::BattleRules::mergeForDisplay(drops_);
}

void BattleLayer::onRewardFinish() {
    // ending_ lets the victory be saved once, even if the reward window reports its closing twice.
    if (ending_) return;
    ending_ = true;
    rewardLayer_ = nullptr;
    model::BattleRecord::saveVictory(partyView_, expGain_, drops_, usedItems_);
    usedItems_.clear();
    analytics("win");
    startEndEffect();
}

// ---- Defeat ----

void BattleLayer::showMagicItemOffer() {
    // Offers a revival before the defeat is final. outcome_ is still None here, so accepting lets
    // the battle go on; refusing, or a dialog that cannot be made, leads to the lost result.
    InfoDialogLayer* dialog = InfoDialogLayer::create(kMagicItemDialogLayout);
    if (!dialog) {
        showBattleResult(false);
        return;
    }
    dialog->setType(kMagicItemDialogType);
    dialog->setObject(this);
    dialog->setTitle(text("battle.magic.item.title"));
    dialog->setBody(model::_SystemText::get("battle.magic.item.body", text("common.name.magic_item")));
    dialog->setOKLabel(text("battle.magic.item.ok"));
    dialog->setCancelLabel(text("battle.magic.item.cancel"));
    magicDialog_ = dialog;
    dialog->show();
}

void BattleLayer::onMagicItemOk() {
    model::_User::ptr user = model::_User::get();
    if (!user || !user->canPayItem(1)) {
        showMagicItemOffer();
        return;
    }
    fullRecoverByMagicItem();
}

// Brings back the whole party against the same enemies, which are not touched. The turn has
// already ended at this point, so enabling the buttons is enough to go on.
void BattleLayer::fullRecoverByMagicItem() {
    for (BattleChara* m : partyView_) {
        m->recoverFull();
        m->showCommand();
    }
    model::BattleRecord::saveRevival(partyView_);
    analytics("die");
    analytics::GA::sendEvent("magic_item", "use_battle_recover", "1");
    bus()->sendEvent(event::Event::make("HeaderLayer::update_header"));
    updatePlayerInfo();
    setButtonsEnabled(true);
}

// Leaves after a defeat. The event carries this layer and goes out before the party is released
// and the layer removed, so outcome_ has to be set first. keep holds the layer until the last
// line.
void BattleLayer::battleRetire() {
    if (ending_) return;
    ending_ = true;
    outcome_ = Outcome::Retired;
    model::BattleRecord::saveRetire(usedItems_);
    usedItems_.clear();
    analytics("retire");
    platform::RefPtr<BattleLayer> keep(this);
    setVisible(false);
    bus()->sendEvent(event::Event::make(kBattleRedire, this));
    releaseParty();
    removeFromParent();
}

// ---- End effect ----

void BattleLayer::startEndEffect() {
    // The effect's layout calls back by name at black-out and at its end. Without the effect both
    // steps run here in that order, so the battle still closes.
    platform::Node* effect = platform::layout::LayoutReader::load(kEndEffectLayout, this);
    if (!effect) {
        onBattleEndBlackOut();
        onBattleEndEffectFinish();
        return;
    }
    effect->setPosition(platform::Point(0, 0));
    addChild(effect, kEndEffectZ);
}

void BattleLayer::onBattleEndBlackOut() {
    if (base_) base_->setVisible(false);
    if (resultNode_) resultNode_->setVisible(false);
}

void BattleLayer::onBattleEndEffectFinish() {
    platform::RefPtr<BattleLayer> keep(this);
    setVisible(false);
    bus()->sendEvent(event::Event::make(kBattleFinish, this));
    releaseParty();
    removeFromParent();
    post("se_stop_all", "");
}

void BattleLayer::releaseParty() {
    // Without clean-up: the board keeps its characters, with their values, for the next battle.
    for (const auto& member : party_)
        if (member->getParent()) member->removeFromParentAndCleanup(false);
}

// ---- Events and layout ----

void BattleLayer::onEvent(event::Event* event) {
    // Sorts bus events to the methods above. The bus is shared, so windows, dialogs and sprites
    // are matched against this layer's own before anything happens.
    const std::string& key = event->getKey();
    platform::Ref* object = event->getObject();
    if (key == BattleChara::kEffectDoneEvent) {
        onEffectDone();
    } else if (key == BattleChara::kSelectCommandEvent) {
        selectMember(platform::dyncast<BattleChara>(object));
    } else if (key == model::SpriteChara::kTapEvent) {
        // A tap names the sprite that was touched, so the member owning it is looked up; enemy
        // sprites find none and are ignored.
        for (BattleChara* m : partyView_)
            if (object && m->getSprite() == object) selectMember(m);
    } else if (key == myui::BattleCharaInfo::kUpdateExpEvent) {
        onPanelDone(platform::dyncast<myui::BattleCharaInfo>(object));
    } else if (key == "ItemSelectWindowBase::onClose") {
        auto* window = platform::dyncast<myui::AnyItemSelectWindow>(object);
        if (window && window == skillWindow_.get()) onSkillWindowClose(window);
    } else if (key == RewardDialogLayer::kCloseEvent) {
        auto* rewards = platform::dyncast<RewardDialogLayer>(object);
        if (rewards && rewards->getObject() == this) onRewardFinish();
    } else if (key == InfoDialogLayer::kOkKey || key == InfoDialogLayer::kCancelKey) {
        auto* dialog = platform::dyncast<InfoDialogLayer>(object);
        if (!dialog || dialog->getObject() != this || dialog != magicDialog_.get()) return;
        // Cleared before the answer is handled, because onMagicItemOk may store a new offer in
        // magicDialog_, which clearing afterwards would lose.
        magicDialog_ = nullptr;
        if (key == InfoDialogLayer::kOkKey && dialog->getType() == kMagicItemDialogType) {
            onMagicItemOk();
        } else {
            showBattleResult(false);
        }
    }
}

platform::ControlButton* BattleLayer::getButton(const std::string& name) const {
    if (name == "battleButton") return battleButton_.get();
    if (name == "escapeButton") return escapeButton_.get();
    if (name == "itemButton") return itemButton_.get();
    if (name == "skillButton") return skillButton_.get();
    if (name == "commandItemButton") return commandItemButton_.get();
    if (name == "commandSkillButton") return commandSkillButton_.get();
    if (name == "resultOkButton") return resultOkButton_.get();
    return nullptr;
}

platform::Node* BattleLayer::getPlace(const std::string& name) const {
    for (int i = 0; i < kMaxEnemies + kMaxParty; ++i)
        if (name == kPlaceNames[i]) return places_[i].get();
    if (name == "partyInfo") return partyInfo_.get();
    if (name == "battleLayer") return battleLayer_.get();
    return nullptr;
}

platform::Label* BattleLayer::getInfoLabel(const std::string& name) const {
    for (int i = 0; i < kMaxParty; ++i) {
        const std::string n = std::to_string(i + 1);
        if (name == "nameText" + n) return nameTexts_[i].get();
        if (name == "hpText" + n) return hpTexts_[i].get();
        if (name == "mpText" + n) return mpTexts_[i].get();
    }
    return nullptr;
}

bool BattleLayer::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    // Serves the layouts this layer loads as owner, the base as well as the command window and the
    // result, so names have to be distinct across them. The button names of the command window
    // come up again with each opening.
    if (target != this) return false;
    if (name == "battleButton") return MYUI_BIND_MEMBER(battleButton_, node), true;
    if (name == "itemButton") return MYUI_BIND_MEMBER(itemButton_, node), true;
    if (name == "escapeButton") return MYUI_BIND_MEMBER(escapeButton_, node), true;
    if (name == "skillButton") return MYUI_BIND_MEMBER(skillButton_, node), true;
    if (name == "battleParticle1") return MYUI_BIND_MEMBER(battleParticle1_, node), true;
    if (name == "battleParticle2") return MYUI_BIND_MEMBER(battleParticle2_, node), true;
    for (int i = 0; i < kMaxEnemies + kMaxParty; ++i)
        if (name == kPlaceNames[i]) return MYUI_BIND_MEMBER(places_[i], node), true;
    if (name == "partyInfo") return MYUI_BIND_MEMBER(partyInfo_, node), true;
    if (name == "battleLayer") return MYUI_BIND_MEMBER(battleLayer_, node), true;
    for (int i = 0; i < kMaxParty; ++i) {
        const std::string n = std::to_string(i + 1);
        if (name == "nameText" + n) return MYUI_BIND_MEMBER(nameTexts_[i], node), true;
        if (name == "hpText" + n) return MYUI_BIND_MEMBER(hpTexts_[i], node), true;
        if (name == "mpText" + n) return MYUI_BIND_MEMBER(mpTexts_[i], node), true;
    }
    if (name == "loseNode") return MYUI_BIND_MEMBER(loseNode_, node), true;
    if (name == "winNode") return MYUI_BIND_MEMBER(winNode_, node), true;
    if (name == "commandItemButton") return MYUI_BIND_MEMBER(commandItemButton_, node), true;
    if (name == "commandSkillButton") return MYUI_BIND_MEMBER(commandSkillButton_, node), true;
    if (name == "resultOkButton") return MYUI_BIND_MEMBER(resultOkButton_, node), true;
    if (name == "bgSprite") return MYUI_BIND_MEMBER(bgSprite_, node), true;
    return false;
}

platform::layout::ControlHandler BattleLayer::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                      std::uint32_t) {
    if (target != this) return {};
    using Member = void (BattleLayer::*)();
    Member handler = nullptr;
    if (name == "onBattle") handler = &BattleLayer::onBattle;
    if (name == "onEscape") handler = &BattleLayer::onEscape;
    if (name == "onResultOk") handler = &BattleLayer::onResultOk;
    if (name == "onCommandAttack") handler = &BattleLayer::onCommandAttack;
    if (name == "onCommandSkill") handler = &BattleLayer::onCommandSkill;
    if (name == "onCommandItem") handler = &BattleLayer::onCommandItem;
    if (!handler) return {};
    return [this, handler](platform::Ref*, std::uint32_t) {
        // Every button plays the select sound; the command buttons post their own.
        if (handler == &BattleLayer::onBattle || handler == &BattleLayer::onEscape || handler == &BattleLayer::onResultOk)
            post("se_start", BattleChara::kSelectSound);
        (this->*handler)();
    };
}

platform::layout::CallFuncHandler BattleLayer::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onBattleEndEffectFinish") return [this](platform::Node*) { onBattleEndEffectFinish(); };
    // The layout's name speaks of a start, but the call runs the black-out step of the battle's
    // end.
    if (name == "onBattleStartEffectBlackOutFinish") return [this](platform::Node*) { onBattleEndBlackOut(); };
    if (name == "onUseEffectFinish") return [this](platform::Node*) { onUseEffectFinish(); };
    if (name == "onBattleInfoFinish") return [this](platform::Node*) { onBattleInfoFinish(); };
    return {};
}

}  // namespace layer
