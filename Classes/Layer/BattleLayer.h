#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "Model/RewardData.h"
#include "Model/_EnemyReward.h"
#include "UI/ModalLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"

namespace platform {
class ControlButton;
class Label;
class ParticleSystem;
class Sprite;
}  // namespace platform

namespace model {
class BattleChara;
}

namespace myui {
class AnyItemSelectWindow;
class BattleCharaInfo;
}  // namespace myui

namespace layer {

class InfoDialogLayer;
class RewardDialogLayer;

/// \brief A battle of the party against an enemy party, laid over the adventure board.
///
/// Between turns the player picks a command per member and presses the battle button; then every
/// fighter acts once, fastest first. Victory, escape or defeat end it: "BattleLayer::battleFinish"
/// (victory, escape) or "BattleLayer::battleRedire" (the party retires) with the layer; the party's
/// battle characters are handed back out of their places and the layer removes itself.
///
/// It claims the touches of the board below while shown; its own windows and dialogs go first.
class BattleLayer : public myui::ModalLayer,
                    public platform::layout::MemberAssigner,
                    public platform::layout::ControlHandlerResolver,
                    public platform::layout::CallFuncResolver,
                    public event::IEventListener {
public:
    static constexpr const char* kBattleFinish = "BattleLayer::battleFinish";
    static constexpr const char* kBattleRedire = "BattleLayer::battleRedire";
    static constexpr const char* kBaseLayout = "kivo/alchemy/battle/BattleBase";
    static constexpr const char* kCommandLayout = "kivo/alchemy/battle/BattleCommand";
    static constexpr const char* kInfoLayout = "kivo/alchemy/battle/BattleInfo";
    static constexpr const char* kResultLayout = "kivo/alchemy/battle/BattleResult";
    static constexpr const char* kEndEffectLayout = "kivo/alchemy/battle/BattleEndEffect";
    static constexpr const char* kSkillPanelLayout = "kivo/alchemy/parts/MultiItemSelectPanelSkill";
    static constexpr const char* kMagicItemDialogLayout = "kivo/alchemy/dialog/MagicItemInfoDialog";
    static constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
    /// Below the windows and dialogs it opens (-256, -356), above the board.
    static constexpr int kTouchPriority = -200;
    static constexpr int kBattleTutorial = 17;
    static constexpr int kEffectTag = 100;
    static constexpr int kInfoTag = 101;
    static constexpr int kMagicItemDialogType = 1;
    static constexpr int kMaxParty = 4;
    static constexpr int kMaxEnemies = 3;

    enum Mode { kModeNone = 0, kModeTurn = 1, kModeEscape = 3, kModeSkill = 4 };
    enum class Outcome { None, Victory, Escaped, Defeated, Retired };

    /// Null (and a log line) when the battle's layout cannot be read.
    static BattleLayer* create();
    ~BattleLayer() override;
    const char* getKindName() const override { return "BattleLayer"; }

    /// The enemy party to fight and the board's party (player first, at most four; not owned by
    /// the battle beyond its own references).
    void setup(int enemyPartyId, const std::vector<model::BattleChara*>& party);
    void setBgSprite(platform::Sprite* sprite);
    void setVisibleEnemyNames(bool visible);
    /// For the analytics lines ("%d_%d" = dungeon id, area id).
    void setDungeonAndArea(int dungeonId, int areaId);
    void setDungeonId(int dungeonId) { dungeonId_ = dungeonId; }
    void setAreaId(int areaId) { areaId_ = areaId; }
    int getDungeonId() const { return dungeonId_; }
    int getAreaId() const { return areaId_; }
    int getEnemyPartyId() const { return enemyPartyId_; }
    void updatePlayerInfo();

    // State, for the board and tests.
    const std::vector<model::BattleChara*>& getParty() const { return partyView_; }
    const std::vector<model::BattleChara*>& getEnemies() const { return enemyView_; }
    int getMode() const { return mode_; }
    int getTurnCount() const { return turnCount_; }
    bool isTurnRunning() const { return turnRunning_; }
    bool getPartyCanAct() const { return partyCanAct_; }
    Outcome getOutcome() const { return outcome_; }
    model::BattleChara* getSelectedMember() const { return selected_; }
    platform::Node* getCommandWindow() const { return commandWindow_.get(); }
    myui::AnyItemSelectWindow* getSkillWindow() const { return skillWindow_.get(); }
    platform::Node* getResultNode() const { return resultNode_.get(); }
    const std::vector<platform::RefPtr<myui::BattleCharaInfo>>& getResultPanels() const { return panels_; }
    int getExpGain() const { return expGain_; }
    const std::vector<model::RewardData>& getRewardList() const { return rewardList_; }
    const std::vector<std::int64_t>& getUsedItems() const { return usedItems_; }
    platform::ControlButton* getButton(const std::string& name) const;
    platform::Node* getPlace(const std::string& name) const;
    platform::Label* getInfoLabel(const std::string& name) const;
    platform::Node* getWinNode() const { return winNode_.get(); }
    platform::Node* getLoseNode() const { return loseNode_.get(); }
    InfoDialogLayer* getMagicItemDialog() const { return magicDialog_.get(); }
    RewardDialogLayer* getRewardLayer() const { return rewardLayer_.get(); }

    // Handlers (also reached through the layouts).
    void onBattle();
    void onEscape();
    void onResultOk();
    void onCommandAttack();
    void onCommandSkill();
    void onCommandItem();

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    void onEnter() override;
    void onExit() override;

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target,
                                                        const std::string& name) override;

protected:
    BattleLayer() = default;

private:
    bool init();
    void setButtonsEnabled(bool enabled);
    void postTutorialHook(int value);
    void post(const char* key, const std::string& text);

    // Commands.
    void selectMember(model::BattleChara* member);
    void closeCommandWindow();
    void openSkillWindow();
    void onSkillWindowClose(myui::AnyItemSelectWindow* window);
    bool canUseItem(const model::BattleChara* member) const;
    bool isItemUsed(std::int64_t equipmentId) const;

    // A turn.
    void startTurn();
    void onBattleNext();
    bool otherSideStands(const model::BattleChara* fighter) const;
    void normalAttack(model::BattleChara* attacker);
    void playAttackEffect(model::BattleChara* attacker, model::BattleChara* target);
    void skillAttack(model::BattleChara* caster);
    void onUseEffectFinish();
    void onUseSkillFinish();
    void onSkillFinish();
    void useItemAttack(model::BattleChara* user);
    void onUseItemFinish();
    /// The fighter that stepped forward to act goes back to its place; then the next one acts.
    void stepBack(model::BattleChara* fighter);
    void onEffectDone();
    void onBattleAnimationFinish();
    void tryFinishTurn();
    platform::Node* placeOf(const model::BattleChara* fighter) const;
    bool allDead(const std::vector<model::BattleChara*>& side) const;

    // Escape.
    void onBattleInfoFinish();
    void onEscapeFinish();

    // The end.
    void showBattleResult(bool victory);
    void onPanelDone(myui::BattleCharaInfo* panel);
    void drawReward();
    void onRewardFinish();
    void showMagicItemOffer();
    void onMagicItemOk();
    void fullRecoverByMagicItem();
    void battleRetire();
    void startEndEffect();
    void onBattleEndBlackOut();
    void onBattleEndEffectFinish();
    void releaseParty();
    void analytics(const char* what) const;

    int enemyPartyId_ = 0;
    int dungeonId_ = 0;
    int areaId_ = 0;
    bool bossParty_ = false;
    bool canEscape_ = true;
    std::vector<platform::RefPtr<model::BattleChara>> party_;
    std::vector<platform::RefPtr<model::BattleChara>> enemies_;
    std::vector<model::BattleChara*> partyView_;
    std::vector<model::BattleChara*> enemyView_;

    int turnCount_ = 0;
    int skillCount_ = 0;
    int itemCount_ = 0;
    int mode_ = kModeNone;
    bool partyCanAct_ = true;
    bool turnRunning_ = false;
    bool queueDone_ = true;
    std::deque<model::BattleChara*> queue_;
    model::BattleChara* selected_ = nullptr;
    platform::RefPtr<platform::Node> commandWindow_;
    platform::RefPtr<myui::AnyItemSelectWindow> skillWindow_;
    model::BattleChara* skillCaster_ = nullptr;
    int skillId_ = 0;
    model::BattleChara* skillTarget_ = nullptr;
    model::BattleChara* itemUser_ = nullptr;
    std::vector<std::int64_t> usedItems_;
    bool escaped_ = false;
    Outcome outcome_ = Outcome::None;
    bool ending_ = false;

    platform::RefPtr<platform::Node> base_;
    platform::RefPtr<platform::Node> resultNode_;
    std::vector<platform::RefPtr<myui::BattleCharaInfo>> panels_;
    int expGain_ = 0;
    int panelsRunning_ = 0;
    bool victory_ = false;
    model::_EnemyReward::list drops_;
    std::vector<model::RewardData> rewardList_;
    platform::RefPtr<InfoDialogLayer> magicDialog_;
    platform::RefPtr<RewardDialogLayer> rewardLayer_;

    // Layout members.
    platform::RefPtr<platform::ControlButton> battleButton_, itemButton_, escapeButton_, skillButton_;
    platform::RefPtr<platform::ParticleSystem> battleParticle1_, battleParticle2_;
    platform::RefPtr<platform::Node> places_[kMaxEnemies + kMaxParty];
    platform::RefPtr<platform::Node> partyInfo_, battleLayer_, loseNode_, winNode_;
    platform::RefPtr<platform::Label> nameTexts_[kMaxParty], hpTexts_[kMaxParty], mpTexts_[kMaxParty];
    platform::RefPtr<platform::ControlButton> commandItemButton_, commandSkillButton_, resultOkButton_;
    platform::RefPtr<platform::Sprite> bgSprite_;
};

}  // namespace layer
