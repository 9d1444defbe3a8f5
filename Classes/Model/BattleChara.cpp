/*
 * Runs one fighter of a battle, the player, a companion or an enemy, from its stats to its
 * picture, HP bar and action reports. A setup call fills the stats, and appendEquipmentParam then
 * adds the worn equipment. The target's calcDamage works out a hit, but HP changes only in
 * consumeHp. Damage and healing end in a finish event, sent at once or when a layout sequence
 * calls onBattleEffectDone, so that a waiting battle can go on. clearAppend resets the command and
 * counts stat changes down, while cleanup drops both.
 */
#include "Model/BattleChara.h"

#include <algorithm>
#include <cmath>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/SpriteChara.h"
#include "Model/_BattleStatus.h"
#include "Model/_Companion.h"
#include "Model/_Equipment.h"
#include "Model/_Item.h"
#include "Model/_Skill.h"
#include "Model/_SystemText.h"
#include "UI/BattleStatusIcon.h"
#include "UI/MemberBinding.h"
#include "Util/Random.h"
#include "platform/base/Log.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Label.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextureCache.h"

namespace model {

namespace {

// Shown only until the first updateHpText sets the real share.
constexpr float kInitialBarPercent = 50.0f;
constexpr float kParticleSeconds = 0.6f;

// If lo were above hi the result would be hi, so callers must keep hi at or above lo.
int clampInt(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

/// The chance a difference of `d` points gives, as the draw (0 … 100) is compared with it.
float chanceOf(int d) {
    // The chance grows with the square of the gap: 10 points give 1, 50 give 25 and 100 give 100.
    return static_cast<float>(d) * (static_cast<float>(d) * 0.01f);
}

/// The sequences whose end reports an action; cutting one short must report in its place.
bool reportsAtEnd(const std::string& sequence) {
    return sequence == "damage" || sequence == "damageFinish" || sequence == "heal";
}

}  // namespace

BattleChara* BattleChara::create() {
    auto* chara = new BattleChara();
    // Autorelease comes before init, so an object whose init fails is left to the pool and needs
    // no delete.
    chara->autorelease();
    return chara->init() ? chara : nullptr;
}

BattleChara::~BattleChara() = default;

bool BattleChara::init() {
    // Loading comes first because the layout's named nodes reach the members through
    // onAssignMember, and makeHpBar and the particle loop below need them.
    platform::Node* root = platform::layout::LayoutReader::load(kLayout, this);
    if (!root) return false;
    layout_ = root;
    addChild(root);
    makeHpBar();
    // The heal and finish bursts show only when an action restarts them, and then briefly.
    for (platform::ParticleSystem* particle :
         {healParticle_.get(), finishParticle1_.get(), finishParticle2_.get()}) {
        if (!particle) continue;
        particle->stopSystem();
        particle->setDuration(kParticleSeconds);
    }
    return true;
}

// Swaps the layout's plain bar picture for a progress timer that looks the same and can show a
// percentage. The picture is hidden rather than removed. If any piece is missing the picture stays
// as it is, and updateHpText skips the absent timer.
void BattleChara::makeHpBar() {
    if (!hpBar_ || !hpBar_->getParent()) return;
    platform::Sprite* picture =
        platform::Sprite::createWithTexture(hpBar_->getTexture(), hpBar_->getTextureRect());
    platform::ProgressTimer* bar = picture ? platform::ProgressTimer::create(picture) : nullptr;
    if (!bar) return;
    picture->setColor(hpBar_->getColor());
    bar->setType(platform::ProgressTimerType::Bar);
    bar->setMidpoint(platform::Point(0, 0));
    // A change rate on x alone makes the bar change in width and not in height.
    bar->setBarChangeRate(platform::Point(1, 0));
    bar->setPercentage(kInitialBarPercent);
    bar->setScaleX(hpBar_->getScaleX());
    bar->setScaleY(hpBar_->getScaleY());
    bar->setPosition(hpBar_->getPosition());
    bar->setAnchorPoint(hpBar_->getAnchorPoint());
    hpBar_->getParent()->addChild(bar, hpBar_->getZOrder());
    hpBar_->setVisible(false);
    // The timer is added later than the text, so the text is lifted one step above it to stay
    // readable.
    if (hpText_) hpText_->setZOrder(bar->getZOrder() + 1);
    hpProgress_ = bar;
}

// ---- Setup ----

void BattleChara::resetCommon() {
    // Exactly one of the three records should be set after a setup call, so all are emptied first.
    // Otherwise an object reused for another fighter could still answer as the previous one.
    user_ = _User::ptr();
    companion_ = _UserCompanion::ptr();
    enemy_ = _Enemy::ptr();
    reservedDamage_ = 0;
    critical_ = false;
    target_ = nullptr;
}

// A null user still sets up a fighter, at level 1 with no experience.
bool BattleChara::setupUser(const _User::ptr& user) {
    resetCommon();
    user_ = user;
    return setupParty(_User::getPlayerCharaId(), user ? user->level : 1, user ? user->exp : 0);
}

// A missing row or companion record leads to character id 0, and setupParty returns false if that
// id has no status row.
bool BattleChara::setupCompanion(const _UserCompanion::ptr& row) {
    resetCommon();
    companion_ = row;
    _Companion::ptr companion = row ? _Companion::findOne(row->companion_id) : _Companion::ptr();
    return setupParty(companion ? companion->chara_id : 0, row ? row->level : 1, row ? row->exp : 0);
}

// Stats come from the character's status row at the given level and do not include equipment yet.
// On false the id, level, experience and attack type have already changed, while the stats keep
// their former values.
bool BattleChara::setupParty(int charaId, int level, int exp) {
    charaId_ = charaId;
    level_ = level;
    exp_ = exp;
    // Looks the weapon up by charaId_, so the id must be set before this call.
    setAtkTypeFromWeapon();
    _BattleStatus::ptr status = _BattleStatus::get(charaId_);
    if (!status) {
        PLATFORM_LOG_ERROR("BattleChara: no battle_status row for character %d", charaId_);
        return false;
    }
    updateStatus(*status, level_);
    return true;
}

void BattleChara::setupEnemy(const _Enemy::ptr& enemy) {
    resetCommon();
    enemy_ = enemy;
    // A null enemy leaves the fighter with no record at all, and its former stats stay untouched.
    if (!enemy) return;
    charaId_ = enemy->id;
    level_ = enemy->level;
    exp_ = enemy->exp;
    atkType_ = enemy->atk_type;
    equipmentApplied_ = false;
    bonus_ = EquipmentBonus();
    // An enemy's row holds final stats, so no level table is consulted.
    applyStatus(enemy->hp, enemy->mp, enemy->atk, enemy->def, enemy->agi, enemy->matk, enemy->mdef,
                enemy->luck);
    if (hpText_) {
        hpText_->setVisible(false);
        // The text's dark backing goes with it.
        platform::Node* backing = hpText_->getParent();
        if (backing && backing != hpNode_.get()) backing->setVisible(false);
    }
    if (nameText_) nameText_->setString(enemy->name);
    if (lvText_) lvText_->setString(_SystemText::get("battle.lv.text", level_));
    if (auto* plate = nameBase_.get()) {
        // The plate allows 10 units per character plus one spare: a length of 5 gives a width of
        // 60.
        const float width = static_cast<float>(enemy->name_strlen + 1) * 10.0f;
        const float height = plate->getContentSize().height;
        if (auto* nine = platform::dyncast<platform::Scale9Sprite>(plate)) {
            nine->setPreferredSize(platform::Size(width, height));
        } else {
            plate->setContentSize(platform::Size(width, height));
        }
    }
    updateHpText();
    runNextSequence("showName");
}

void BattleChara::setAtkTypeFromWeapon() {
    // "normal" holds for bare hands, an empty weapon slot and a weapon whose equipment record is
    // not found.
    atkType_ = "normal";
    _UserEquipment::ptr weapon = _UserEquipment::get(charaId_, "weapon");
    if (!weapon || !weapon->hasItem()) return;
    if (_Equipment::ptr record = weapon->getEquipment()) atkType_ = record->atk_type;
}

// Sets the maximum and current values together, so the fighter starts with full HP and MP. All
// eight arguments are plain ints, so a swapped pair would compile without complaint; keep the
// order the same in both callers.
void BattleChara::applyStatus(int hp, int mp, int atk, int def, int agi, int matk, int mdef, int luck) {
    maxHp_ = hp;
    hp_ = hp;
    maxMp_ = mp;
    mp_ = mp;
    atk_ = atk;
    def_ = def;
    agi_ = agi;
    matk_ = matk;
    mdef_ = mdef;
    luck_ = luck;
}

void BattleChara::updateStatus(const _BattleStatus& status, int level) {
    applyStatus(status.getHp(level), status.getMp(level), status.getAtk(level), status.getDef(level),
                status.getAgi(level), status.getMAtk(level), status.getMDef(level), status.getLuck(level));
    // The stats were just overwritten without equipment, so the flag is lowered to let
    // appendEquipmentParam add it again.
    equipmentApplied_ = false;
    updateHpText();
}

// Lists the pieces whose stats count: filled slots other than the item slot, whose content is used
// through setCommandItem instead. An enemy gets an empty list.
_UserEquipment::list BattleChara::wornEquipment() const {
    _UserEquipment::list worn;
    if (!isParty()) return worn;
    for (const _UserEquipment::ptr& row : _UserEquipment::get(charaId_)) {
        if (row->hasItem() && !row->isItemSlot()) worn.push_back(row);
    }
    return worn;
}

// Adds up the worn pieces at their own quality and keeps the sum in bonus_. The fighter's stats
// are not changed here; appendEquipmentParam does that.
BattleChara::EquipmentBonus BattleChara::updateEquipmentParam() {
    EquipmentBonus bonus;
    for (const _UserEquipment::ptr& row : wornEquipment()) {
        _Equipment::ptr e = row->getEquipment();
        if (!e) continue;
        const int q = row->quality;
        bonus.hp += e->getHp(q);
        bonus.mp += e->getMp(q);
        bonus.atk += e->getAtk(q);
        bonus.def += e->getDef(q);
        bonus.agi += e->getAgi(q);
        bonus.matk += e->getMatk(q);
        bonus.mdef += e->getMdef(q);
        bonus.luck += e->getLuck(q);
    }
    bonus_ = bonus;
    return bonus;
}

void BattleChara::appendEquipmentParam() {
    // The bonus is added on top of the current stats, so a second pass would count it twice. The
    // flag blocks that until updateStatus or setupEnemy lowers it.
    if (equipmentApplied_) return;
    equipmentApplied_ = true;
    const EquipmentBonus b = updateEquipmentParam();
    maxHp_ += b.hp;
    // Current HP rises with the maximum, so 100 of 100 with a bonus of 20 becomes 120 of 120 and
    // not 100 of 120.
    hp_ += b.hp;
    maxMp_ += b.mp;
    mp_ += b.mp;
    atk_ += b.atk;
    def_ += b.def;
    agi_ += b.agi;
    matk_ += b.matk;
    mdef_ += b.mdef;
    luck_ += b.luck;
    updateHpText();
}

// ---- Values ----

void BattleChara::setHp(int hp) {
    // The inner max keeps the upper bound at 0 or more, so a negative maximum cannot produce
    // negative HP.
    hp_ = clampInt(hp, 0, std::max(maxHp_, 0));
    updateHpText();
}

void BattleChara::setMp(int mp) {
    mp_ = clampInt(mp, 0, std::max(maxMp_, 0));
}

// Gives the stat with any applied equipment but without temporary changes. changeStat measures
// from this value, so repeated buffs do not build on one another.
int BattleChara::getBaseStat(Stat stat) const {
    switch (stat) {
        case kAtk:
            return atk_;
        case kDef:
            return def_;
        case kMAtk:
            return matk_;
        case kMDef:
            return mdef_;
        default:
            return 0;
    }
}

float BattleChara::getAtk() const {
    // A stat change may be negative, so the sum is held at 0 or above; the three getters below do
    // the same.
    return std::max(0.0f, static_cast<float>(atk_ + changes_[kAtk].amount));
}
float BattleChara::getDef() const {
    return std::max(0.0f, static_cast<float>(def_ + changes_[kDef].amount));
}
float BattleChara::getMAtk() const {
    return std::max(0.0f, static_cast<float>(matk_ + changes_[kMAtk].amount));
}
float BattleChara::getMDef() const {
    return std::max(0.0f, static_cast<float>(mdef_ + changes_[kMDef].amount));
}

// ---- Damage ----

AttributeParam BattleChara::getAttributeAtk() const {
    if (isEnemy()) {
        return AttributeParam::of(enemy_->none_atk, enemy_->fire_atk, enemy_->water_atk, enemy_->wood_atk,
                                  enemy_->wind_atk, enemy_->light_atk, enemy_->dark_atk);
    }
    // Weights of several attacking pieces add up, so the sum for one attribute may exceed 1. A
    // party member with no such piece strikes with pureNone.
    AttributeParam sum;
    bool any = false;
    for (const _UserEquipment::ptr& row : wornEquipment()) {
        _Equipment::ptr e = row->getEquipment();
        if (!e || !e->isAttackType()) continue;
        any = true;
        const AttributeParam a = e->getAttributeParam();
        for (int k = 0; k < AttributeParam::kCount; ++k) sum[k] += a[k];
    }
    return any ? sum : AttributeParam::pureNone();
}

// Called on the target with the attacker as argument. Returns 0 for a missing attacker or an
// evaded attack, which consumeHp shows as a miss. HP is not touched, but a critical hit is
// remembered in critical_ until consumeHp clears it.
int BattleChara::calcDamage(BattleChara* attacker) {
    if (!attacker) return 0;
    const AttributeParam a = attacker->getAttributeAtk();
    // Both draws are made for every attack, in this order, so the sequence of draws does not
    // depend on the outcome.
    const int luckGap = clampInt(static_cast<int>(attacker->getLuck() - getLuck()), 0, 100);
    const float criticalDraw = util::Random::drawUnit() * 100.0f;
    const bool critical = criticalDraw <= chanceOf(luckGap);
    // Evasion helps the faster target: the gap is the target's agility minus the attacker's, the
    // reverse of the luck gap. A slower target gets a gap of 0.
    const int agiGap = clampInt(static_cast<int>(getAgi() - attacker->getAgi()), 0, 100);
    const float evasionDraw = util::Random::drawUnit() * 100.0f;
    // A critical hit cannot be evaded.
    if (!critical && evasionDraw <= chanceOf(agiGap)) return 0;

    const int power = static_cast<int>(attacker->isAtkAttack() ? attacker->getAtk() : attacker->getMAtk());
    int damage = calcDamage(power, a, attacker->isMAtkAttack());
    if (critical) {
        // The fraction is dropped: 33 becomes 49.5 and then 49.
        damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
        critical_ = true;
    }
    return damage;
}

// Compares power and defence separately for each attribute and adds up what gets through. An
// enemy's defence is scaled by its own factor per attribute. A party member starts with full
// defence everywhere and loses part of it where the equipment does not cover the attribute.
int BattleChara::calcDamage(int power, const AttributeParam& a, bool magic) const {
    const float defence = magic ? getMDef() : getDef();
    float d[AttributeParam::kCount];
    if (isEnemy()) {
        const AttributeParam f =
            AttributeParam::of(enemy_->none_def, enemy_->fire_def, enemy_->water_def, enemy_->wood_def,
                               enemy_->wind_def, enemy_->light_def, enemy_->dark_def);
        for (int k = 0; k < AttributeParam::kCount; ++k) d[k] = defence * f[k];
    } else {
        for (float& dk : d) dk = defence;
        for (const _UserEquipment::ptr& row : wornEquipment()) {
            _Equipment::ptr e = row->getEquipment();
            if (!e || !e->isDefenceType()) continue;
            // The master value, not scaled by quality.
            const float q = static_cast<float>(magic ? e->mdef : e->def);
            const AttributeParam attr = e->getAttributeParam();
            // A piece with defence 20 and weight 1 for fire only, on a fighter with defence 50,
            // leaves 50 against fire and 30 against everything else. An attack of power 100 that
            // is purely fire then deals 100 - 50 = 50.
            for (int k = 0; k < AttributeParam::kCount; ++k) d[k] -= q * (1.0f - attr[k]);
        }
    }
    float total = 0.0f;
    for (int k = 0; k < AttributeParam::kCount; ++k) {
        float term = static_cast<float>(power) * a[k] - d[k];
        // An attribute that is fully blocked counts as 0 and must not reduce what the others deal.
        // Written this way round, the test also turns a NaN into 0.
        if (!(term > 0.0f)) term = 0.0f;
        // The running total is cut to a whole number after each attribute: 10.6 and then 5.7 give
        // 10 and then 15, not 16.
        total = static_cast<float>(static_cast<int>(total + term));
    }
    const int damage = static_cast<int>(total);
    // Every attack that lands takes at least 1 HP.
    return damage == 0 ? 1 : damage;
}

// ---- HP and MP ----

void BattleChara::consumeHp(int n) {
    // A fighter already at 0 HP plays nothing, but the finish event must still go out or the
    // battle would wait for it.
    if (hp_ == 0) {
        onActionFinish();
        return;
    }
    hp_ = std::max(hp_ - n, 0);
    showDamageText(n == 0 ? std::string(_SystemText::get("battle.damage.miss"))
                          : std::string(_SystemText::get("battle.damage.text", n)));
    // The hit is now spent, so its critical mark and reserved amount must not carry over to the
    // next one.
    critical_ = false;
    reservedDamage_ = 0;
    updateHpText();
    if (isDied()) {
        // A falling enemy bursts and plays its own final sequence. A party member stays on screen,
        // so it takes the dead pose and the ordinary damage sequence.
        if (isEnemy()) {
            restartParticle(finishParticle1_.get());
            restartParticle(finishParticle2_.get());
            runNextSequence("damageFinish");
        } else {
            playSpriteAnimation(SpriteChara::kAnimDead);
            runNextSequence("damage");
        }
    } else {
        runNextSequence("damage");
    }
}

void BattleChara::consumeMp(int n) {
    mp_ = std::max(mp_ - n, 0);
}

// Heals a living, wounded fighter and lets the "heal" sequence report the end. When there is
// nothing to heal, the finish event goes out at once. The dead are not healed here; recover brings
// them back first.
void BattleChara::healHp(int n) {
    // A negative amount is no heal either: healing never takes HP.
    if (n <= 0 || hp_ == 0 || hp_ >= maxHp_) {
        onActionFinish();
        return;
    }
    hp_ = std::min(maxHp_, hp_ + n);
    restartParticle(healParticle_.get());
    // The text shows the full amount, even where the maximum cuts the actual gain short.
    showDamageText(_SystemText::get("battle.heal.text", n));
    updateHpText();
    runNextSequence("heal");
}

// Brings HP up to n rather than adding n. A living fighter with 30 HP and n = 50 is healed by 20.
void BattleChara::recover(int n) {
    if (isDied()) {
        // healHp refuses a fighter at 0 HP, so revival starts from 1 and heals the remaining n -
        // 1: for n = 50 that is 1 + 49.
        hp_ = 1;
        if (isParty()) {
            playSpriteAnimation(SpriteChara::kAnimBattle);
        } else {
            // onBattleEffectDone hid the enemy when it fell, so it has to be shown again.
            setVisible(true);
        }
        healHp(n - 1);
        return;
    }
    // A revival skill refills the living up to n and never takes HP from a healthier member.
    const int wanted = std::min(maxHp_, n);
    if (wanted > hp_) {
        healHp(wanted - hp_);
    } else {
        onActionFinish();
    }
}

void BattleChara::recoverFull() {
    // Read before HP is refilled, because afterwards the fighter no longer counts as dead and its
    // pose or visibility would not be restored.
    const bool wasDead = isDied();
    hp_ = maxHp_;
    mp_ = maxMp_;
    if (wasDead) {
        if (isEnemy()) {
            setVisible(true);
        } else {
            playSpriteAnimation(SpriteChara::kAnimBattle);
        }
    }
    // No sequence runs and no finish event is sent here, unlike in healHp, so nothing should wait
    // for one.
    updateHpText();
}

void BattleChara::updateHpText() {
    // A maximum of 0 (a damaged enemy row) draws an empty bar rather than dividing by zero.
    const float percent = maxHp_ > 0 ? static_cast<float>(hp_) / static_cast<float>(maxHp_) * 100.0f : 0.0f;
    if (hpProgress_) hpProgress_->setPercentage(std::min(std::max(percent, 0.0f), 100.0f));
    if (hpText_) hpText_->setString(_SystemText::get("battle.hp.text", hp_, maxHp_));
}

void BattleChara::setVisibleHp(bool visible) {
    if (hpNode_) hpNode_->setVisible(visible);
}

// ---- Stat changes ----

void BattleChara::changeStat(const BattleBuff& change, int turns, bool raise) {
    if (isDied()) return;
    // The factors follow the order of BattleBuff, and the loop index is cast to Stat, so the enum
    // has to number atk, def, matk and mdef the same way.
    const float factors[kStatCount] = {change.atk, change.def, change.matk, change.mdef};
    for (int s = 0; s < kStatCount; ++s) {
        if (!(factors[s] > 0.0f)) continue;
        const float stat = static_cast<float>(getBaseStat(static_cast<Stat>(s)));
        // Turns the factor into a whole-number difference, rounding the new stat up. A stat of 25
        // gives 38 - 25 = 13 at factor 1.5 and 13 - 25 = -12 at factor 0.5.
        const int amount = static_cast<int>(std::ceil(stat * factors[s]) - stat);
        StatChange& current = changes_[s];
        // Changes do not stack: a buff keeps the larger amount and a debuff the smaller. A buff of
        // 13 therefore replaces a debuff of -12, but leaves a running buff of 20 alone.
        const int kept = raise ? std::max(current.amount, amount) : std::min(current.amount, amount);
        current.amount = kept;
        // The duration restarts only when the new amount is the one in force, so a weaker buff
        // cannot prolong a stronger one. An equal amount does renew it.
        if (kept == amount) current.turns = turns;
    }
}

void BattleChara::calcBuff(const BattleBuff& change, int turns) {
    changeStat(change, turns, true);
}

void BattleChara::calcDebuff(const BattleBuff& change, int turns) {
    changeStat(change, turns, false);
}

void BattleChara::clearChanges() {
    for (StatChange& c : changes_) c = StatChange();
}

void BattleChara::clearAppend() {
    setCommandNormal();
    if (isDied()) {
        // Death ends every change at once, so a fighter revived later starts with plain stats.
        clearChanges();
        if (statusIcon_) statusIcon_->clear();
        return;
    }
    for (StatChange& c : changes_) {
        // Each call uses up one turn: a change set for 3 turns is removed by the third call.
        if (c.turns > 0) --c.turns;
        if (c.turns == 0) c = StatChange();
    }
    showStatusIcon();
}

void BattleChara::cleanup() {
    // Also the platform's cleanup (the node leaving the screen for good): the next battle starts
    // without a leftover animation, command or stat change either way.
    setCommandNormal();
    updateCommandText();
    clearChanges();
    if (statusIcon_) statusIcon_->clear();
    platform::Node::cleanup();
}

void BattleChara::showStatusIcon() {
    // The icon is made on first use and then kept; if it cannot be created, the stat changes still
    // work without it.
    if (!statusIcon_) {
        myui::BattleStatusIcon* icon = myui::BattleStatusIcon::create();
        if (!icon) return;
        statusIcon_ = icon;
        // Beside the head, clear of the name plate and the bars.
        icon->setPosition(platform::Point(26, 30));
        addChild(icon, 10);
    }
    // The icon's order differs from the Stat order, with the two attacks first. Flags 0 to 3 mark
    // raised stats and 4 to 7 lowered ones, so a lowered def sets flag 6.
    const Stat order[kStatCount] = {kAtk, kMAtk, kDef, kMDef};
    for (int i = 0; i < kStatCount; ++i) {
        const int amount = changes_[order[i]].amount;
        statusIcon_->setFlag(i, amount > 0);
        statusIcon_->setFlag(i + kStatCount, amount < 0);
    }
    statusIcon_->startAnimation();
}

// ---- Commands ----

void BattleChara::setCommandNormal() {
    // Clears the details of every command kind. The other setters start from here, so a skill id
    // cannot linger beside an item command or the reverse.
    command_ = kCommandNormal;
    skillId_ = 0;
    itemId_ = 0;
    equipmentRowId_ = 0;
}

void BattleChara::setCommandSkill(int skillId) {
    setCommandNormal();
    command_ = kCommandSkill;
    skillId_ = skillId;
}

// The command becomes an item only when a party member has something in the item slot; in every
// other case it stays normal. The row id is kept along with the item id so that the exact slot can
// be found again.
void BattleChara::setCommandItem() {
    setCommandNormal();
    if (!isParty()) return;
    _UserEquipment::ptr row = _UserEquipment::get(charaId_, _Equipment::kItemSlot);
    if (!row || !row->hasItem()) return;
    command_ = kCommandItem;
    itemId_ = row->item_id;
    equipmentRowId_ = row.get_id();
}

void BattleChara::updateCommandText() {
    if (!commandText_) return;
    // The normal text is the fallback, and it also stays when the skill or item record is not
    // found. The command setters do not refresh the label, so this has to be called after them.
    std::string text = _SystemText::get("battle.command.normal");
    if (isCommandSkill()) {
        if (_Skill::ptr skill = _Skill::findOne(skillId_)) text = skill->name;
    } else if (isCommandItem()) {
        if (_Item::ptr item = _Item::findOne(itemId_)) text = item->name;
    }
    commandText_->setString(text);
}

void BattleChara::showCommand() {
    // Enemies choose no command on screen, so for them this call hides the node.
    if (commandNode_) commandNode_->setVisible(!isEnemy());
}

void BattleChara::hideCommand() {
    if (commandNode_) commandNode_->setVisible(false);
}

// ---- Reporting ----

void BattleChara::onSelectCommand() {
    // The sound goes out first, then the selection event with this fighter as its data.
    event::EventManager* bus = event::EventManager::sharedManager();
    bus->sendEvent(event::Event::make("se_start", std::string(kSelectSound)));
    bus->sendEvent(event::Event::make(kSelectCommandEvent, this));
}

std::string BattleChara::getRunningSequence() const {
    platform::layout::AnimationManager* manager = platform::layout::AnimationManager::forNode(layout_.get());
    return manager ? manager->getRunningSequenceName() : std::string();
}

// Starts a layout sequence and keeps the reports balanced. Sequences that end an action normally
// report through onBattleEffectDone; when one is cut short or cannot start, the report is sent
// from here instead.
void BattleChara::runNextSequence(const std::string& name) {
    platform::layout::AnimationManager* manager = platform::layout::AnimationManager::forNode(layout_.get());
    // The name has to be read before runSequence, which would replace it with the new one.
    const std::string running = manager ? manager->getRunningSequenceName() : std::string();
    const bool started = manager && manager->runSequence(name);
    // The cut-short sequence will never report, and one that cannot start never ends: either way
    // the action is reported now so that the battle does not wait for it.
    if (reportsAtEnd(running)) onActionFinish();
    if (!started && reportsAtEnd(name)) {
        PLATFORM_LOG_ERROR("BattleChara: cannot run sequence \"%s\"", name.c_str());
        onActionFinish();
    }
}

// Called by the layout when an action's sequence ends. A dead enemy disappears only now, after its
// final effect has played, and the report follows last.
void BattleChara::onBattleEffectDone() {
    if (isDied()) {
        if (isEnemy()) {
            setVisible(false);
        } else {
            playSpriteAnimation(SpriteChara::kAnimDead);
        }
    }
    onActionFinish();
}

// Every action ends here, whether or not anything was shown. The event carries this fighter, so a
// listener can tell whose action is over.
void BattleChara::onActionFinish() {
    if (isDied() && isParty()) playSpriteAnimation(SpriteChara::kAnimDead);
    event::EventManager::sharedManager()->sendEvent(event::Event::make(kEffectDoneEvent, this));
}

void BattleChara::preDelete() {
    // Detaches the layout and stops the particles' updates ahead of deletion; nodes the layout did
    // not supply are skipped.
    if (layout_) layout_->removeFromParent();
    for (platform::ParticleSystem* p :
         {healParticle_.get(), finishParticle1_.get(), finishParticle2_.get()}) {
        if (p) p->unscheduleUpdate();
    }
}

// ---- Display ----

void BattleChara::showDamageText(const std::string& text) {
    if (damage_) damage_->setString(text);
}

void BattleChara::restartParticle(platform::ParticleSystem* particle) {
    if (particle) particle->resetSystem();
}

void BattleChara::playSpriteAnimation(int id) {
    // Only party members have a SpriteChara. For an enemy picture the cast yields null and the
    // call does nothing.
    if (auto* chara = platform::dyncast<SpriteChara>(sprite_.get())) chara->startAnimation(id);
}

void BattleChara::setupSprite() {
    // An existing sprite is kept, so entering the scene again cannot add a second one. Without a
    // base node there is nowhere to attach it.
    if (sprite_ || !spriteBase_) return;
    if (isParty()) {
        SpriteChara* chara = SpriteChara::create();
        chara->init(charaId_);
        chara->setPosition(platform::Point(0, 0));
        // A member who is already dead appears in the dead pose instead of standing up when the
        // sprite is rebuilt.
        chara->startAnimation(isDied() ? SpriteChara::kAnimDead : SpriteChara::kAnimBattle);
        spriteBase_->addChild(chara);
        sprite_ = chara;
    } else if (isEnemy()) {
        platform::Sprite* picture = enemy_->getSprite();
        if (!picture) {
            // A missing picture is only logged; the enemy still takes part in the battle without
            // one.
            PLATFORM_LOG_ERROR("BattleChara: no picture for enemy %d", enemy_->id);
        } else {
            // Anchored at the middle of the bottom edge, the picture grows upwards and to both
            // sides when scaled, and its foot stays in place.
            picture->setAnchorPoint(platform::Point(0.5f, 0));
            picture->setScale(static_cast<float>(enemy_->scale));
            spriteBase_->addChild(picture);
            sprite_ = picture;
        }
        spriteBase_->setPosition(platform::Point(0, -16));
        if (commandNode_) commandNode_->setVisible(false);
    }
}

void BattleChara::onEnter() {
    platform::Node::onEnter();
    // Built on entering because onExit drops the sprite; setup must have run before, since it
    // decides between party member and enemy.
    setupSprite();
}

void BattleChara::onExit() {
    if (sprite_) {
        // The texture is taken from the sprite first, because the sprite is detached and forgotten
        // before the cache entry is removed.
        platform::Texture2D* texture = nullptr;
        if (auto* picture = platform::dyncast<platform::Sprite>(sprite_.get()))
            texture = picture->getTexture();
        sprite_->removeFromParent();
        sprite_ = nullptr;
        // Enemy pictures are big and change with every battle.
        if (texture && isEnemy()) platform::TextureCache::shared().removeTexture(texture);
    }
    platform::Node::onExit();
}

// Connects named layout nodes to members and returns true for a name it knows. Other targets and
// unknown names give false. The names must match the layout; a renamed node would leave its member
// unset, which is why the code tests these members before use.
bool BattleChara::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    // The comma operator discards the value of the binding, so the return is true whatever node
    // was supplied.
    if (name == "spriteBase") return MYUI_BIND_MEMBER(spriteBase_, node), true;
    if (name == "damage") return MYUI_BIND_MEMBER(damage_, node), true;
    if (name == "healParticle") return MYUI_BIND_MEMBER(healParticle_, node), true;
    if (name == "hp") return MYUI_BIND_MEMBER(hpNode_, node), true;
    if (name == "hpBar") return MYUI_BIND_MEMBER(hpBar_, node), true;
    if (name == "hpText") return MYUI_BIND_MEMBER(hpText_, node), true;
    if (name == "nameText") return MYUI_BIND_MEMBER(nameText_, node), true;
    if (name == "lvText") return MYUI_BIND_MEMBER(lvText_, node), true;
    if (name == "nameBase") return MYUI_BIND_MEMBER(nameBase_, node), true;
    if (name == "finishParticle1") return MYUI_BIND_MEMBER(finishParticle1_, node), true;
    if (name == "finishParticle2") return MYUI_BIND_MEMBER(finishParticle2_, node), true;
    if (name == "commandNode") return MYUI_BIND_MEMBER(commandNode_, node), true;
    if (name == "commandText") return MYUI_BIND_MEMBER(commandText_, node), true;
    if (name == "nameNode") return MYUI_BIND_MEMBER(nameNode_, node), true;
    return false;
}

// The returned handler holds a plain pointer to this fighter, so it must not be called after the
// fighter is gone. Any other target or name gets an empty handler.
platform::layout::ControlHandler BattleChara::onResolveControlHandler(platform::Ref* target,
                                                                      const std::string& name,
                                                                      std::uint32_t) {
    if (target != this || name != "onSelectCommand") return {};
    return [this](platform::Ref*, std::uint32_t) { onSelectCommand(); };
}

platform::layout::CallFuncHandler BattleChara::onResolveCallFunc(platform::Ref* target,
                                                                 const std::string& name) {
    // This name links the end of the layout's sequences to the action report. If it did not match,
    // the sequences would end without a finish event.
    if (target != this || name != "onBattleEffectDone") return {};
    return [this](platform::Node*) { onBattleEffectDone(); };
}

}  // namespace model
