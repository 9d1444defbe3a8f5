#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Node.h"

namespace platform {
class Label;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace platform

namespace model {
class BattleChara;
}

namespace myui {

/// \brief A battle character's panel: picture, level, experience bar and stats. On the battle
/// result it plays the experience gained, levelling the character up each time the bar fills.
///
/// The panel never owns its character; it changes the character's level, stats and experience as
/// the animation runs. The animation ends with "BattleCharaInfo::updateExp()" (the panel).
class BattleCharaInfo : public platform::Node, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kUpdateExpEvent = "BattleCharaInfo::updateExp()";
    static constexpr float kStepSeconds = 0.01f;

    static BattleCharaInfo* create();
    ~BattleCharaInfo() override;
    const char* getKindName() const override { return "BattleCharaInfo"; }

    virtual std::string getKIVOName() const;
    virtual void setChara(model::BattleChara* chara);
    model::BattleChara* getChara() const { return chara_; }

    void setAddExpText(int gain);
    void startAddExpAnimation(int gain);
    void updateExp(int gain);
    void levelUp(int level);
    void changeExpBar(float percent);
    virtual void setInfoText(const std::string& text);
    void onUpdateExpFinish();

    /// How far experience `exp` is into level `level`'s span, 0 … 100; a level without a next one
    /// (span 0) or without a row counts as full.
    static float percentWithin(int level, long long exp);
    /// The same for the level the experience stands at.
    static float percentAt(long long exp);

    platform::Node* getSpriteBase() const { return spriteBase_.get(); }
    platform::Label* getLvText() const { return lvText_.get(); }
    platform::Label* getExpText() const { return expText_.get(); }
    platform::Label* getStatText(int i) const { return i >= 0 && i < kStatLabels ? stats_[i].get() : nullptr; }
    platform::ProgressTimer* getExpProgress() const { return expProgress_.get(); }
    platform::Label* getAddExpText() const { return addExpText_.get(); }
    platform::Node* getAddExpNode() const { return addExpNode_.get(); }
    platform::Node* getInfoNode() const { return infoNode_.get(); }
    platform::Label* getInfoText() const { return infoText_.get(); }
    /// Bar steps queued by the running animation (for tests and the bench).
    int getQueuedSteps() const { return queuedSteps_; }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// hp, mp, atk, def, matk, mdef, agi, luck.
    static constexpr int kStatLabels = 8;

protected:
    BattleCharaInfo() = default;
    bool init();
    void refreshStats();

    model::BattleChara* chara_ = nullptr;
    platform::RefPtr<platform::Node> root_;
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

private:
    void makeExpBar();
};

}  // namespace myui
