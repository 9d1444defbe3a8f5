/*
 * Shows one battle character in a panel loaded from a layout and plays gained experience as a
 * chain of small bar steps. create() runs init(), where loading the layout binds the named nodes
 * through onAssignMember(); makeExpBar() needs them and so comes after. setChara() supplies the
 * character the other methods read and change. updateExp() queues the animation as one sequence,
 * whose calls lead back into levelUp(), changeExpBar() and at last onUpdateExpFinish().
 */
#include "UI/BattleCharaInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/BattleChara.h"
#include "Model/SpriteChara.h"
#include "Model/_BattleStatus.h"
#include "Model/_Level.h"
#include "Model/_Skill.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Sequence.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"

namespace myui {

namespace {

constexpr float kInitialBarPercent = 50.0f;
// The index is the slot in stats_, so the order must match both values[] in updateStatusLabels()
// and the numbered accessors such as getHpText().
const char* const kStatNames[BattleCharaInfo::kStatLabels] = {"hpText",   "mpText",   "atkText", "defText",
                                                              "matkText", "mdefText", "agiText", "luckText"};

float clampPercent(float p) {
    // NaN compares false both ways and ends up full, like a level without a next one.
    if (!(p >= 0.0f)) return p < 0.0f ? 0.0f : 100.0f;
    return std::min(p, 100.0f);
}

// Gives the share of the row's span covered so far, counted from total_exp. With total_exp 100 and
// exp 50, an experience of 120 gives 20 / 50, so 40 percent. No row or a span of zero gives 100,
// which also avoids dividing by zero.
float percentOf(const model::_Level::ptr& row, long long exp) {
    if (!row || row->exp <= 0) return 100.0f;
    return clampPercent(static_cast<float>(exp - row->total_exp) / static_cast<float>(row->exp) * 100.0f);
}

}  // namespace

float BattleCharaInfo::percentWithin(int level, long long exp) {
    return percentOf(model::_Level::findOne("level = %d", level), exp);
}

float BattleCharaInfo::percentAt(long long exp) {
    return percentOf(model::_Level::findCurrentLevel(static_cast<int>(exp)), exp);
}

BattleCharaInfo* BattleCharaInfo::create() {
    auto* panel = new BattleCharaInfo();
    panel->autorelease();
    return panel->init() ? panel : nullptr;
}

BattleCharaInfo::~BattleCharaInfo() = default;

// Yields the same path as kLayout. Being virtual and called from init(), after construction, it
// lets a derived panel name its own layout.
std::string BattleCharaInfo::getKIVOName() const {
    char path[128];
    std::snprintf(path, sizeof path, "kivo/%s%s", "alchemy/", "battle/BattleCharaInfo");
    return path;
}

bool BattleCharaInfo::init() {
    platform::Node* root = platform::layout::LayoutReader::load(getKIVOName(), this, createCustomClassLibrary());
    if (!root) return false;
    root_ = root;
    attachLayout(root);
    makeExpBar();
    if (levelupParticle_) levelupParticle_->stopSystem();
    return true;
}

// Builds the moving bar as a copy of the layout's sprite, under the same parent, and hides the
// sprite instead of removing it. If the sprite or its parent is missing, expProgress_ stays null
// and only the text shows progress.
void BattleCharaInfo::makeExpBar() {
    if (!expBar_ || !expBar_->getParent()) return;
    platform::Sprite* picture =
        platform::Sprite::createWithTexture(expBar_->getTexture(), expBar_->getTextureRect());
    platform::ProgressTimer* bar = picture ? platform::ProgressTimer::create(picture) : nullptr;
    if (!bar) return;
    picture->setColor(expBar_->getColor());
    bar->setType(platform::ProgressTimerType::Bar);
    // Midpoint x 0 with a change rate of 1 across and 0 up makes the bar grow from its left edge
    // at full height.
    bar->setMidpoint(platform::Point(0, 0));
    bar->setBarChangeRate(platform::Point(1, 0));
    bar->setPercentage(kInitialBarPercent);
    bar->setScaleX(expBar_->getScaleX());
    bar->setScaleY(expBar_->getScaleY());
    bar->setPosition(expBar_->getPosition());
    bar->setAnchorPoint(expBar_->getAnchorPoint());
    expBar_->getParent()->addChild(bar, expBar_->getZOrder());
    expBar_->setVisible(false);
    if (expText_) expText_->setZOrder(bar->getZOrder() + 1);
    expProgress_ = bar;
}

// Null detaches the character but leaves the values last shown in place.
void BattleCharaInfo::setChara(model::BattleChara* chara) {
    chara_ = chara;
    if (!chara) return;
    if (chara->isParty() && spriteBase_) {
        model::SpriteChara* sprite = model::SpriteChara::create();
        sprite->init(chara->getCharaId());
        sprite->setPosition(platform::Point(0, 0));
        sprite->startAnimation(0);
        // A picture here, not a control.
        if (sprite->getButton()) sprite->getButton()->setEnabled(false);
        spriteBase_->removeAllChildren();
        spriteBase_->addChild(sprite);
    }
    // Given the character's own level, this writes the text and stops there, without touching
    // stats or playing the effect.
    levelUp(chara->getLevel());
    // Whole percents here; only the running animation shows fractions.
    changeExpBar(static_cast<float>(static_cast<int>(percentAt(chara->getExp()))));
    updateStatusLabels();
}

void BattleCharaInfo::updateStatusLabels() {
    if (!chara_) return;
    using S = model::BattleChara;
    const int values[kStatLabels] = {chara_->getMaxHp(),           chara_->getMaxMp(),
                                     chara_->getBaseStat(S::kAtk), chara_->getBaseStat(S::kDef),
                                     chara_->getBaseStat(S::kMAtk), chara_->getBaseStat(S::kMDef),
                                     static_cast<int>(chara_->getAgi()), static_cast<int>(chara_->getLuck())};
    for (int i = 0; i < kStatLabels; ++i) {
        if (stats_[i]) stats_[i]->setString(std::to_string(values[i]));
    }
}

void BattleCharaInfo::changeExpBar(float percent) {
    const float p = clampPercent(percent);
    if (expProgress_) expProgress_->setPercentage(p);
    if (expText_) expText_->setString(model::_SystemText::get("common.header.exp.num", static_cast<int>(p)));
}

void BattleCharaInfo::setAddExpText(int gain) {
    if (!chara_ || chara_->isDied()) {
        if (addExpNode_) addExpNode_->setVisible(false);
        return;
    }
    if (addExpText_) addExpText_->setString(model::_SystemText::get("battle.result.exp", gain));
    if (addExpNode_) addExpNode_->setVisible(true);
}

// A missing or fallen character gains nothing, yet the finish event is still sent for whoever
// waits on it.
void BattleCharaInfo::startAddExpAnimation(int gain) {
    if (!chara_ || chara_->isDied()) {
        onUpdateExpFinish();
        return;
    }
    updateExp(gain);
}

// Queues one pass per level, from the character's level to the one the new total reaches. Starting
// at level 3 with 98.5 percent and ending at level 4 with 2 percent, the first pass shows 98.5 and
// 99.5, the second 0, 1 and 2, so queuedSteps_ becomes 5 and the delays add up to 0.05 seconds.
void BattleCharaInfo::updateExp(int gain) {
    if (gain < 1 || !chara_) {
        onUpdateExpFinish();
        return;
    }
    const int level = chara_->getLevel();
    const long long before = chara_->getExp();
    // Raised as the database raises it, so the panel and the stored record agree.
    const long long after = std::min<long long>(before + gain, model::_User::kMaxExp);
    // Measured on the character's own level, so experience already beyond that level's span starts
    // at 100.
    const float start = percentWithin(level, before);
    model::_Level::ptr endRow = model::_Level::findCurrentLevel(static_cast<int>(after));
    const int lastLevel = endRow ? std::max(endRow->level, level) : level;
    // A missing row, or one below the character's level, is passed as null and counts as full;
    // lastLevel then stays at the current level.
    const float end = percentOf(endRow && endRow->level >= level ? endRow : model::_Level::ptr(), after);

    std::vector<platform::FiniteTimeAction*> steps;
    queuedSteps_ = 0;
    for (int L = level; L <= lastLevel; ++L) {
        // The first pass names the level the character already has, so that call only writes the
        // level text.
        steps.push_back(platform::CallFunc::create([this, L] { levelUp(L); }));
        const float from = L == level ? start : 0.0f;
        const float to = L == lastLevel ? end : 100.0f;
        // Both ends lie inside 0 … 100, so each pass has at most 101 steps.
        for (float p = from; p <= to; p += 1.0f) {
            steps.push_back(platform::DelayTime::create(kStepSeconds));
            steps.push_back(platform::CallFunc::create([this, p] { changeExpBar(p); }));
            ++queuedSteps_;
        }
    }
    steps.push_back(platform::CallFunc::create([this] { onUpdateExpFinish(); }));
    runAction(platform::Sequence::createWithArray(steps));
    // The new total is stored at once, while level and stats follow as the queued calls run.
    chara_->setExp(static_cast<int>(after));
}

void BattleCharaInfo::levelUp(int level) {
    if (lvText_) lvText_->setString(model::_SystemText::get("common.header.level.title", level));
    if (!chara_ || level == chara_->getLevel()) return;
    chara_->setLevel(level);
    if (model::_BattleStatus::ptr status = model::_BattleStatus::get(chara_->getCharaId())) {
        // Equipment is added after the stats are updated for the level, and both must precede the
        // labels written below.
        chara_->updateStatus(*status, level);
        chara_->appendEquipmentParam();
    }
    updateStatusLabels();
    chara_->recoverFull();
    if (auto* manager = platform::layout::AnimationManager::forNode(root_.get())) {
        // When levels follow quickly, a "levelup" sequence still running is left to finish, and
        // the particles are not reset either.
        if (manager->getRunningSequenceName() != "levelup") {
            manager->runSequence("levelup");
            if (levelupParticle_) levelupParticle_->resetSystem();
        }
    }
    if (model::_Skill::ptr skill = model::_Skill::findMasteryByCurrent(chara_->getCharaId(), level))
        setInfoText(model::_SystemText::get("battle.result.skill.mastery", skill->name.c_str()));
}

void BattleCharaInfo::setInfoText(const std::string& text) {
    // Through the accessors: a panel with a layout of its own may keep these elsewhere.
    if (platform::Node* node = getInfoNode(); node && !node->isVisible()) node->setVisible(true);
    if (platform::Label* label = getInfoText()) label->setString(text);
}

void BattleCharaInfo::onUpdateExpFinish() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(kUpdateExpEvent, this));
}

// Returns false for another target or an unknown name. In the one-line cases the comma operator
// binds the node first and then yields true.
bool BattleCharaInfo::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "spriteBase") return MYUI_BIND_MEMBER(spriteBase_, node), true;
    if (name == "lvText") return MYUI_BIND_MEMBER(lvText_, node), true;
    if (name == "expText") return MYUI_BIND_MEMBER(expText_, node), true;
    for (int i = 0; i < kStatLabels; ++i)
        if (name == kStatNames[i]) return MYUI_BIND_MEMBER(stats_[i], node), true;
    if (name == "expBar") return MYUI_BIND_MEMBER(expBar_, node), true;
    if (name == "addExpText") return MYUI_BIND_MEMBER(addExpText_, node), true;
    if (name == "addExpNode") return MYUI_BIND_MEMBER(addExpNode_, node), true;
    if (name == "levelupNode") return MYUI_BIND_MEMBER(levelupNode_, node), true;
    if (name == "levelupParticle") return MYUI_BIND_MEMBER(levelupParticle_, node), true;
    if (name == "infoNode") {
        platform::RefPtr<platform::Node> slot;
        MYUI_BIND_MEMBER(slot, node);
        // Stored through the virtual setter because setInfoText() reads through the virtual
        // getter; a derived panel that overrides the pair stays consistent.
        setInfoNode(slot.get());
        return true;
    }
    if (name == "infoText") {
        platform::RefPtr<platform::Label> slot;
        MYUI_BIND_MEMBER(slot, node);
        setInfoText(slot.get());
        return true;
    }
    return false;
}

platform::layout::MenuHandler BattleCharaInfo::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

// Wraps the menu handler of the same name and drops the event mask, so a derived panel can serve
// both kinds by overriding onResolveMenuItemHandler().
platform::layout::ControlHandler BattleCharaInfo::onResolveControlHandler(platform::Ref* target,
                                                                          const std::string& name,
                                                                          std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
