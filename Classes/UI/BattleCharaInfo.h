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

/// \brief A battle character's panel: picture, level, experience bar and stats.
///
/// It never owns its character. The panel shows the stats as the character holds them, so the
/// equipment bonus appears only once it has been added to the character.
class BattleCharaInfo : public platform::Node,
                        public platform::layout::MemberAssigner,
                        public platform::layout::MenuItemHandlerResolver,
                        public platform::layout::ControlHandlerResolver {
public:
    static constexpr const char* kLayout = "kivo/alchemy/battle/BattleCharaInfo";

    static BattleCharaInfo* create();
    const char* getKindName() const override { return "BattleCharaInfo"; }

    virtual platform::Node* getSpriteBase() const { return spriteBase_.get(); }
    virtual void setSpriteBase(platform::Node* node) { spriteBase_ = node; }
    virtual platform::Label* getLvText() const { return lvText_.get(); }
    virtual void setLvText(platform::Label* label) { lvText_ = label; }
    virtual platform::Label* getExpText() const { return expText_.get(); }
    virtual void setExpText(platform::Label* label) { expText_ = label; }
    virtual platform::Label* getHpText() const { return hpText_.get(); }
    virtual void setHpText(platform::Label* label) { hpText_ = label; }
    virtual platform::Label* getMpText() const { return mpText_.get(); }
    virtual void setMpText(platform::Label* label) { mpText_ = label; }
    virtual platform::Label* getAtkText() const { return atkText_.get(); }
    virtual void setAtkText(platform::Label* label) { atkText_ = label; }
    virtual platform::Label* getDefText() const { return defText_.get(); }
    virtual void setDefText(platform::Label* label) { defText_ = label; }
    virtual platform::Label* getMatkText() const { return matkText_.get(); }
    virtual void setMatkText(platform::Label* label) { matkText_ = label; }
    virtual platform::Label* getMdefText() const { return mdefText_.get(); }
    virtual void setMdefText(platform::Label* label) { mdefText_ = label; }
    virtual platform::Label* getAgiText() const { return agiText_.get(); }
    virtual void setAgiText(platform::Label* label) { agiText_ = label; }
    virtual platform::Label* getLuckText() const { return luckText_.get(); }
    virtual void setLuckText(platform::Label* label) { luckText_ = label; }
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
    virtual std::string getKIVOName() const { return kLayout; }
    /// Shows `chara`: its picture, level, experience bar and the eight stat labels.
    virtual void setChara(model::BattleChara* chara);

    model::BattleChara* getBattleChara() const { return chara_; }
    /// The level text; a level other than the character's is not raised here.
    void levelUp(int level);
    void changeExpBar(float percent);
    /// Shows the info node with `text`.
    void setInfoMessage(const std::string& text);
    /// The stat labels from the character's values.
    void updateStatusLabels();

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
    platform::RefPtr<platform::Label> hpText_;
    platform::RefPtr<platform::Label> mpText_;
    platform::RefPtr<platform::Label> atkText_;
    platform::RefPtr<platform::Label> defText_;
    platform::RefPtr<platform::Label> matkText_;
    platform::RefPtr<platform::Label> mdefText_;
    platform::RefPtr<platform::Label> agiText_;
    platform::RefPtr<platform::Label> luckText_;
    platform::RefPtr<platform::Sprite> expBar_;
    platform::RefPtr<platform::ProgressTimer> expProgress_;
    platform::RefPtr<platform::Label> addExpText_;
    platform::RefPtr<platform::Node> addExpNode_;
    platform::RefPtr<platform::Node> levelupNode_;
    platform::RefPtr<platform::ParticleSystem> levelupParticle_;
    platform::RefPtr<platform::Node> infoNode_;
    platform::RefPtr<platform::Label> infoText_;
};

}  // namespace myui
