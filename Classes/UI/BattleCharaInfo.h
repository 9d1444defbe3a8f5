#pragma once

#include <cstdint>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/Label.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"

namespace model {
class BattleChara;
}

namespace myui {

/// \brief A battle character's panel: picture, level, experience bar and stats. On the battle
/// result it plays the experience gained, levelling the character up each time the bar fills.
///
/// The panel never owns its character; on the result it changes the character's level, stats and
/// experience as the animation runs, which ends with "BattleCharaInfo::updateExp()" (the panel).
/// The stats show as the character holds them, so an equipment bonus appears only once it has
/// been added to the character. The equipment view derives from it with a layout of its own.
class BattleCharaInfo : public platform::Node,
                        public platform::layout::MemberAssigner,
                        public platform::layout::MenuItemHandlerResolver,
                        public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kLayout = "kivo/alchemy/battle/BattleCharaInfo";
    static constexpr const char* kUpdateExpEvent = "BattleCharaInfo::updateExp()";
    static constexpr float kStepSeconds = 0.01f;
    /// hp, mp, atk, def, matk, mdef, agi, luck.
    static constexpr int kStatLabels = 8;

    static BattleCharaInfo* create();
    ~BattleCharaInfo() override;
    const char* getKindName() const override { return "BattleCharaInfo"; }

    virtual platform::Node* getSpriteBase() const { return spriteBase_.get(); }
    virtual void setSpriteBase(platform::Node* node) { spriteBase_ = node; }
    virtual platform::Label* getLvText() const { return lvText_.get(); }
    virtual void setLvText(platform::Label* label) { lvText_ = label; }
    virtual platform::Label* getExpText() const { return expText_.get(); }
    virtual void setExpText(platform::Label* label) { expText_ = label; }
    virtual platform::Label* getHpText() const { return stats_[0].get(); }
    virtual void setHpText(platform::Label* label) { stats_[0] = label; }
    virtual platform::Label* getMpText() const { return stats_[1].get(); }
    virtual void setMpText(platform::Label* label) { stats_[1] = label; }
    virtual platform::Label* getAtkText() const { return stats_[2].get(); }
    virtual void setAtkText(platform::Label* label) { stats_[2] = label; }
    virtual platform::Label* getDefText() const { return stats_[3].get(); }
    virtual void setDefText(platform::Label* label) { stats_[3] = label; }
    virtual platform::Label* getMatkText() const { return stats_[4].get(); }
    virtual void setMatkText(platform::Label* label) { stats_[4] = label; }
    virtual platform::Label* getMdefText() const { return stats_[5].get(); }
    virtual void setMdefText(platform::Label* label) { stats_[5] = label; }
    virtual platform::Label* getAgiText() const { return stats_[6].get(); }
    virtual void setAgiText(platform::Label* label) { stats_[6] = label; }
    virtual platform::Label* getLuckText() const { return stats_[7].get(); }
    virtual void setLuckText(platform::Label* label) { stats_[7] = label; }
    virtual platform::Sprite* getExpBar() const { return expBar_.get(); }
    virtual void setExpBar(platform::Sprite* sprite) { expBar_ = sprite; }
    virtual platform::ProgressTimer* getExpProgress() const { return expProgress_.get(); }
    virtual void setExpProgress(platform::ProgressTimer* bar) { expProgress_ = bar; }
    virtual platform::Label* getAddExpText() const { return addExpText_.get(); }
    virtual void setAddExpText(platform::Label* label) { addExpText_ = label; }
    virtual platform::Node* getAddExpNode() const { return addExpNode_.get(); }
    virtual void setAddExpNode(platform::Node* node) { addExpNode_ = node; }
    virtual platform::Node* getLevelupNode() const { return levelupNode_.get(); }
    virtual void setLevelupNode(platform::Node* node) { levelupNode_ = node; }
    virtual platform::ParticleSystem* getLevelupParticle() const { return levelupParticle_.get(); }
    virtual void setLevelupParticle(platform::ParticleSystem* particle) { levelupParticle_ = particle; }
    virtual platform::Node* getInfoNode() const { return infoNode_.get(); }
    virtual void setInfoNode(platform::Node* node) { infoNode_ = node; }
    virtual platform::Label* getInfoText() const { return infoText_.get(); }
    virtual void setInfoText(platform::Label* label) { infoText_ = label; }
    virtual std::string getKIVOName() const;
    /// Shows `chara`: its picture, level, experience bar and the eight stat labels.
    virtual void setChara(model::BattleChara* chara);

    model::BattleChara* getBattleChara() const { return chara_; }
    /// The stat label `i` in the order of kStatLabels.
    platform::Label* getStatText(int i) const { return i >= 0 && i < kStatLabels ? stats_[i].get() : nullptr; }

    /// The gain over a living character; a fallen one shows none.
    void setAddExpText(int gain);
    void startAddExpAnimation(int gain);
    void updateExp(int gain);
    /// The level text; a level other than the character's also raises the character to it.
    void levelUp(int level);
    void changeExpBar(float percent);
    /// Shows the info node with `text`.
    void setInfoText(const std::string& text);
    void onUpdateExpFinish();
    /// The stat labels from the character's values.
    void updateStatusLabels();

    /// How far experience `exp` is into level `level`'s span, 0 … 100; a level without a next one
    /// (span 0) or without a row counts as full.
    static float percentWithin(int level, long long exp);
    /// The same for the level the experience stands at.
    static float percentAt(long long exp);
    /// Bar steps queued by the running animation (for tests and the bench).
    int getQueuedSteps() const { return queuedSteps_; }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

protected:
    BattleCharaInfo() = default;
    /// Loads the layout named by `getKIVOName()` and makes the experience bar.
    bool init();
    platform::Node* getLayoutRoot() const { return root_.get(); }
    /// Where the loaded layout goes; the panel itself by default.
    virtual void attachLayout(platform::Node* root) { addChild(root); }

private:
    void makeExpBar();

    platform::RefPtr<platform::Node> root_;
    model::BattleChara* chara_ = nullptr;
    platform::RefPtr<platform::Node> spriteBase_;
    platform::RefPtr<platform::Label> lvText_;
    platform::RefPtr<platform::Label> expText_;
    platform::RefPtr<platform::Label> stats_[kStatLabels];
    platform::RefPtr<platform::Sprite> expBar_;
    platform::RefPtr<platform::ProgressTimer> expProgress_;
    platform::RefPtr<platform::Label> addExpText_;
    platform::RefPtr<platform::Node> addExpNode_;
    platform::RefPtr<platform::Node> levelupNode_;
    platform::RefPtr<platform::ParticleSystem> levelupParticle_;
    platform::RefPtr<platform::Node> infoNode_;
    platform::RefPtr<platform::Label> infoText_;
    int queuedSteps_ = 0;
};

}  // namespace myui
