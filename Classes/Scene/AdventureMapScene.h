#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Model/BattleChara.h"
#include "Model/RewardData.h"
#include "Model/_AreaStep.h"
#include "Model/_UserArea.h"
#include "Scene/BaseScene.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"

namespace layer {
class BattleLayer;
}

namespace myui {
class Dice;
class Step;
}

namespace scene {

/// \brief The board of an adventure in progress: the area's steps on its picture, the party and
/// the die. Every stop is stored at once, so the adventure resumes where it stopped, inside a
/// battle too, after leaving the screen or a restart.
class AdventureMapScene : public BaseScene,
                          public event::IEventListener,
                          public platform::layout::MemberAssigner,
                          public platform::layout::CallFuncResolver,
                          public util::IScriptValueBinder {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/AdventureMap";
    static constexpr const char* kTitlePath = "kivo/alchemy/parts/AdventureMapTitle";
    static constexpr const char* kItemGetPath = "kivo/alchemy/effect/ItemGet";
    static constexpr const char* kTresureOpenPath = "kivo/alchemy/effect/TresureOpen";
    static constexpr const char* kGoalPath = "kivo/alchemy/effect/AdventureGoal";
    static constexpr const char* kBattleStartPath = "kivo/alchemy/battle/BattleStartEffect";
    static constexpr const char* kCloseEvent = "AdventureMapScene::onClose";
    static constexpr const char* kBlackOut = "BlackOut";
    static constexpr int kStepTagBase = 100;
    static constexpr int kBattleLayerTag = 200;
    static constexpr int kBattleEffectTag = 201;
    static constexpr int kTutorial = 10;
    static constexpr int kBattleTutorial = 17;
    static constexpr int kTutorialStopStep = 6;

    static AdventureMapScene* create();
    ~AdventureMapScene() override;
    const char* getKindName() const override { return "AdventureMapScene"; }

    /// Sends the player to the board of the adventure in progress, if there is one (for the
    /// start-up's resume). False, with nothing posted, when no adventure is under way.
    static bool gotoAdventureInProgress();

    /// The die's result for the party on `stepIndex`: a new draw, or 6 on the first step while
    /// the board's lesson is open (the draw is still made).
    static int drawDice(int stepIndex);

    void onDrawDice();
    void onSkipEffect();
    void onMapTouch() {}

    // State, for the tests and the scripts.
    int getDungeonId() const { return dungeonId_; }
    int getAreaId() const { return areaId_; }
    int getCurrentIndex() const { return current_; }
    int getTargetIndex() const { return target_; }
    int getDiceResult() const { return diceResult_; }
    bool isResumed() const { return resumed_; }
    bool isBattleResume() const { return battleResume_; }
    const model::_AreaStep::list& getSteps() const { return steps_; }
    const std::vector<platform::RefPtr<model::BattleChara>>& getParty() const { return party_; }
    const std::vector<model::RewardData>& getRewards() const { return rewards_; }
    const std::set<int>& getNewItems() const { return newItems_; }
    myui::Step* getStepNode(int index) const;
    platform::Node* getPartyNode() const { return partyNode_.get(); }
    platform::ControlButton* getDiceButton() const { return drawDiceButton_.get(); }
    platform::ControlButton* getMapButton() const { return map_.get(); }
    platform::Label* getTitle() const { return title_.get(); }
    platform::Node* getObjectLayer() const { return objectLayer_.get(); }
    platform::Node* getLayoutRoot() const { return root_.get(); }
    myui::Dice* getDice() const;
    layer::BattleLayer* getBattleLayer() const;
    /// Whether the board is waiting for the player to throw.
    bool isDiceEnabled() const;

    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;
    void bindScriptValue(lua_State* L) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;

    void onEnter() override;
    void onExit() override;

protected:
    AdventureMapScene() = default;

private:
    bool build();
    bool setupStepData();
    void setupSteps();
    void setupChara();
    void startMusic();
    platform::Point boardCentre() const;
    platform::Point boardCentreInRoot() const;
    void setDiceEnabled(bool enabled);

    void onDiceFinish(myui::Dice* dice);
    void moveStepAnimation();
    void moveStepAnimationCallback();
    void processCurrentStep();
    void startFind(bool rare);
    void onItemGetFinish();
    void processGoal();
    void onClearFinish();
    void onRewardClose();
    void processStepEnemy();
    void battleEffectStart();
    void onBattleStartEffectBlackOutStart();
    void onBattleStartEffectBlackOutFinish();
    void onBattleStartEffectFinish();
    void onBattleFinish();
    void onBattleRedire();
    void onClose();
    void removeEffect();
    void listenToRewards(bool listen);
    std::vector<model::BattleChara*> partyPointers() const;
    model::_AreaStep* currentStep() const;

    int dungeonId_ = 0;
    int areaId_ = 0;
    model::_UserArea::ptr areaRow_;
    model::_AreaStep::list steps_;
    int current_ = 0;
    int target_ = 0;
    int diceResult_ = 1;
    bool thrown_ = false;
    bool resumed_ = false;
    bool battleResume_ = false;
    bool built_ = false;
    bool closing_ = false;
    /// The goal was granted; closing its reward list ends the visit.
    bool onGoal_ = false;
    /// The battle of the running start effect could not be built (its layout is unreadable).
    bool battleFailed_ = false;
    bool battleRetry_ = false;
    int battlePartyId_ = 0;
    model::_UserCompanion::list companions_;
    std::vector<platform::RefPtr<model::BattleChara>> party_;
    std::vector<model::RewardData> rewards_;
    /// Items of the find that were new before its grant.
    std::set<int> newItems_;
    platform::RefPtr<platform::Node> root_;
    platform::RefPtr<platform::Node> partyNode_;
    platform::RefPtr<platform::Node> effect_;
    platform::RefPtr<platform::ControlButton> map_;
    platform::RefPtr<platform::ControlButton> drawDiceButton_;
    platform::RefPtr<platform::Label> title_;
    platform::RefPtr<platform::Node> objectLayer_;
};

}  // namespace scene
