#pragma once

#include <cstdint>
#include <string>

#include "Model/AttributeParam.h"
#include "Model/_Enemy.h"
#include "Model/_User.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserEquipment.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"

namespace platform {
class Label;
class ParticleSystem;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace platform

namespace myui {
class BattleStatusIcon;
}

namespace model {

class _BattleStatus;

/// \brief One fighter on the battle screen (the player, a companion or an enemy): its battle
/// values, temporary stat changes, next command, the damage rule, and its display (sprite, name
/// plate, HP bar, damage numbers, status icons) from the layout "battle/BattleChara".
///
/// Every action done to it (a hit, a heal, a revival, doing nothing) ends in exactly one
/// "BattleChara::onBattleEffectDone()" with the character, delivered at once; the battle counts
/// those to know when a turn or a skill is over.
class BattleChara : public platform::Node,
                    public platform::layout::MemberAssigner,
                    public platform::layout::ControlHandlerResolver,
                    public platform::layout::CallFuncResolver {
public:
    using AttributeParam = model::AttributeParam;
    using BattleBuff = model::BattleBuff;

    static constexpr const char* kLayout = "kivo/alchemy/battle/BattleChara";
    static constexpr const char* kEffectDoneEvent = "BattleChara::onBattleEffectDone()";
    static constexpr const char* kSelectCommandEvent = "BattleChara::onSelectCommand()";
    static constexpr const char* kSelectSound = "kivoResources/alchemy/se/select.mp3";

    static constexpr int kCommandNormal = 0;
    static constexpr int kCommandSkill = 1;
    static constexpr int kCommandItem = 2;

    /// Stat changes, in the order of `BattleBuff`.
    enum Stat { kAtk = 0, kDef = 1, kMAtk = 2, kMDef = 3, kStatCount = 4 };
    struct StatChange {
        int amount = 0;
        int turns = 0;
    };
    struct EquipmentBonus {
        int hp = 0, mp = 0, atk = 0, def = 0, agi = 0, matk = 0, mdef = 0, luck = 0;
    };

    /// The character with its layout loaded; null (and a log line) when the layout cannot be read.
    static BattleChara* create();
    ~BattleChara() override;
    const char* getKindName() const override { return "BattleChara"; }

    /// Setup from the database; false (and a log line) when the character has no status row.
    bool setupUser(const _User::ptr& user);
    bool setupCompanion(const _UserCompanion::ptr& row);
    void setupEnemy(const _Enemy::ptr& enemy);
    /// Values of `status` at `level`; the equipment bonus has then to be added again.
    void updateStatus(const _BattleStatus& status, int level);
    /// Adds the equipment bonus once per setup or status update.
    void appendEquipmentParam();
    /// The bonus of everything worn (the carried battle item excepted), scaled by quality.
    EquipmentBonus updateEquipmentParam();

    // Kind and identity.
    bool isUser() const { return static_cast<bool>(user_); }
    bool isCompanion() const { return static_cast<bool>(companion_); }
    bool isEnemy() const { return static_cast<bool>(enemy_); }
    bool isParty() const { return isUser() || isCompanion(); }
    /// 1 for the player, the companion's character, the enemy's id.
    int getCharaId() const { return charaId_; }
    const _Enemy::ptr& getEnemy() const { return enemy_; }
    const _UserCompanion::ptr& getCompanion() const { return companion_; }
    bool isAtkAttack() const { return atkType_ == "normal"; }
    bool isMAtkAttack() const { return atkType_ == "magic"; }
    const std::string& getAtkType() const { return atkType_; }
    bool isDied() const { return hp_ <= 0; }
    bool isDying() const { return hp_ - reservedDamage_ <= 0; }

    // Values.
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getExp() const { return exp_; }
    void setExp(int exp) { exp_ = exp; }
    int getHp() const { return hp_; }
    int getMaxHp() const { return maxHp_; }
    /// Sets HP as stored between battles, kept inside 0 … maximum.
    void setHp(int hp);
    int getMp() const { return mp_; }
    int getMaxMp() const { return maxMp_; }
    void setMp(int mp);
    /// The stat with its change, never below 0.
    float getAtk() const;
    float getDef() const;
    float getMAtk() const;
    float getMDef() const;
    float getAgi() const { return static_cast<float>(agi_); }
    float getLuck() const { return static_cast<float>(luck_); }
    /// The stat without its change (equipment bonus included once applied).
    int getBaseStat(Stat stat) const;
    const EquipmentBonus& getEquipmentBonus() const { return bonus_; }
    bool isEquipmentApplied() const { return equipmentApplied_; }
    const StatChange& getStatChange(Stat stat) const { return changes_[stat]; }

    // Damage.
    /// One normal attack of `attacker` on this character: a critical draw, then an evasion draw
    /// (always both, in that order), then the damage; 0 for a miss. Sets the critical flag.
    int calcDamage(BattleChara* attacker);
    /// The damage of `power` with attack weights `a` against this character's (magic) defence;
    /// at least 1.
    int calcDamage(int power, const AttributeParam& a, bool magic) const;
    AttributeParam getAttributeAtk() const;
    int getReservedDamage() const { return reservedDamage_; }
    void addReservedDamage(int n) { reservedDamage_ += n; }
    bool isCritical() const { return critical_; }

    // HP and MP; each of consumeHp, healHp and recover reports once.
    void consumeHp(int n);
    void consumeMp(int n);
    void healHp(int n);
    /// Revival and refill: a dead character comes back with min(maximum, n) HP; a living one is
    /// raised to that and never lowered.
    void recover(int n);
    void recoverFull();
    void updateHpText();
    void setVisibleHp(bool visible);

    // Stat changes.
    void calcBuff(const BattleBuff& change, int turns);
    void calcDebuff(const BattleBuff& change, int turns);
    /// End of a turn: the command back to the attack; the changes' turns run down.
    void clearAppend();
    /// Start of a battle: command and changes cleared.
    void cleanup() override;
    void showStatusIcon();
    myui::BattleStatusIcon* getStatusIcon() const { return statusIcon_.get(); }

    // Commands.
    void setCommandNormal();
    void setCommandSkill(int skillId);
    /// The battle item carried in the "item" slot; the attack when the slot is empty.
    void setCommandItem();
    bool isCommandNormal() const { return command_ == kCommandNormal; }
    bool isCommandSkill() const { return command_ == kCommandSkill; }
    bool isCommandItem() const { return command_ == kCommandItem; }
    int getCommand() const { return command_; }
    int getCommandSkillId() const { return skillId_; }
    int getCommandItemId() const { return itemId_; }
    std::int64_t getCommandEquipmentId() const { return equipmentRowId_; }
    void updateCommandText();
    void showCommand();
    void hideCommand();
    BattleChara* getTarget() const { return target_; }
    void setTarget(BattleChara* target) { target_ = target; }

    // Action reporting.
    void onSelectCommand();
    /// Starts a layout sequence; reports at once when it cuts short one that would have reported.
    void runNextSequence(const std::string& name);
    void onBattleEffectDone();
    void onActionFinish();
    void noAction() { onActionFinish(); }
    void preDelete();

    void onEnter() override;
    void onExit() override;

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target,
                                                        const std::string& name) override;

    // Display members, for the battle screen and tests.
    platform::Node* getLayout() const { return layout_.get(); }
    platform::Node* getSpriteBase() const { return spriteBase_.get(); }
    platform::Node* getSprite() const { return sprite_.get(); }
    platform::Label* getDamageLabel() const { return damage_.get(); }
    platform::Label* getHpText() const { return hpText_.get(); }
    platform::Label* getNameText() const { return nameText_.get(); }
    platform::Label* getLvText() const { return lvText_.get(); }
    platform::Label* getCommandText() const { return commandText_.get(); }
    platform::Node* getCommandNode() const { return commandNode_.get(); }
    platform::Node* getHpNode() const { return hpNode_.get(); }
    platform::Node* getNameBase() const { return nameBase_.get(); }
    platform::ProgressTimer* getHpBar() const { return hpProgress_.get(); }
    std::string getRunningSequence() const;

protected:
    BattleChara() = default;

private:
    bool init();
    void makeHpBar();
    void resetCommon();
    /// The player's or a companion's values from its character's growth row at `level`.
    bool setupParty(int charaId, int level, int exp);
    void applyStatus(int hp, int mp, int atk, int def, int agi, int matk, int mdef, int luck);
    void setAtkTypeFromWeapon();
    /// Worn rows that count for stats and attributes: not the battle item, not empty.
    _UserEquipment::list wornEquipment() const;
    void changeStat(const BattleBuff& change, int turns, bool raise);
    void clearChanges();
    void showDamageText(const std::string& text);
    void playSpriteAnimation(int id);
    void setupSprite();
    void restartParticle(platform::ParticleSystem* particle);

    _User::ptr user_;
    _UserCompanion::ptr companion_;
    _Enemy::ptr enemy_;
    int charaId_ = 0;

    int level_ = 0;
    int exp_ = 0;
    int maxHp_ = 0;
    int hp_ = 0;
    int maxMp_ = 0;
    int mp_ = 0;
    std::string atkType_ = "normal";
    int atk_ = 0, def_ = 0, agi_ = 0, matk_ = 0, mdef_ = 0, luck_ = 0;
    EquipmentBonus bonus_;
    bool equipmentApplied_ = false;
    StatChange changes_[kStatCount];
    int reservedDamage_ = 0;
    bool critical_ = false;
    BattleChara* target_ = nullptr;
    int command_ = kCommandNormal;
    int skillId_ = 0;
    int itemId_ = 0;
    std::int64_t equipmentRowId_ = 0;

    platform::RefPtr<platform::Node> layout_;
    platform::RefPtr<platform::Node> spriteBase_;
    platform::RefPtr<platform::Label> damage_;
    platform::RefPtr<platform::ParticleSystem> healParticle_;
    platform::RefPtr<platform::Node> hpNode_;
    platform::RefPtr<platform::Sprite> hpBar_;
    platform::RefPtr<platform::Label> hpText_;
    platform::RefPtr<platform::Label> nameText_;
    platform::RefPtr<platform::Label> lvText_;
    platform::RefPtr<platform::Node> nameBase_;
    platform::RefPtr<platform::ParticleSystem> finishParticle1_;
    platform::RefPtr<platform::ParticleSystem> finishParticle2_;
    platform::RefPtr<platform::Node> commandNode_;
    platform::RefPtr<platform::Label> commandText_;
    platform::RefPtr<platform::Node> nameNode_;
    platform::RefPtr<platform::ProgressTimer> hpProgress_;
    platform::RefPtr<platform::Node> sprite_;
    platform::RefPtr<myui::BattleStatusIcon> statusIcon_;
};

}  // namespace model
