#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Layer/MissionInfoDialog.h"
#include "Manager/IMessageBoxDelegate.h"
#include "Model/SpriteChara.h"
#include "Model/_City.h"
#include "Model/_Mission.h"
#include "Scene/BaseScene.h"
#include "UI/ScrollViewCustom.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"

namespace layer {
class RewardDialogLayer;
}

namespace scene {

/// \brief One city: a scrolling, zooming map with its townspeople, gates, shops and mission givers.
///
/// Townspeople talk in message boxes; gates rebuild the screen for another city; shops open the
/// city shop; givers open the mission dialog. A city the game data marks as locked shows only a
/// notice whose OK opens the store review page.
class CityScene : public BaseScene,
                  public event::IEventListener,
                  public platform::layout::MemberAssigner,
                  public manager::IMessageBoxDelegate,
                  public util::IScriptValueBinder {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/City";
    static constexpr const char* kCityObjectLayout = "kivo/alchemy/parts/CityObject";
    static constexpr const char* kCityShopObjectLayout = "kivo/alchemy/parts/CityShopObject";
    /// Posted (queued) with a script name; the screen then starts that script.
    static constexpr const char* kScriptRunEvent = "CityScene::scriptrun()";
    /// How a script is started: posted with its name for the script runner to pick up.
    static constexpr const char* kScriptStartEvent = "ScriptRunner::runScript()";
    static constexpr const char* kScriptFinishEvent = "ScriptRunner::onFinish()";
    static constexpr const char* kReviewPath = "review/alchemy";
    static constexpr int kLockedDialogType = 10;
    static constexpr int kObjectsTag = 1;
    static constexpr int kGiverTagBase = 10000;
    static constexpr float kScrollInset = 48;

    static CityScene* create();
    ~CityScene() override;
    const char* getKindName() const override { return "CityScene"; }

    int getCityId() const { return cityId_; }
    bool isMyCity() const { return cityId_ == 1; }
    myui::ScrollViewCustom* getScrollView() const { return scrollView_.get(); }
    platform::Node* getCityNode() const { return cityNode_.get(); }
    platform::Node* getObjectsLayer() const;
    platform::ControlButton* getMapButton() const { return map_.get(); }
    layer::MissionInfoDialog* getMissionDialog() const { return missionDialog_.get(); }
    /// The open mission dialog of the running city screen, or null.
    static layer::MissionInfoDialog* runningMissionDialog();

    /// The map offset that shows (`posX`, `posY`) at the view's centre, kept so the map covers the view.
    static platform::Point initialOffset(const platform::Size& view, const platform::Size& map, float posX,
                                         float posY);
    /// The store review page address, or empty when the configured base is not http or https.
    static std::string reviewUrl();

    void setupObject();
    void setupMission();
    void missionProcess(model::SpriteChara* chara, const model::_Mission::ptr& mission);
    void showMissionDialog(model::SpriteChara* chara, const model::_Mission::ptr& mission);
    void showMissionClearDialog(model::SpriteChara* chara, const model::_Mission::ptr& mission);
    void missionReceive(model::SpriteChara* chara, const model::_Mission::ptr& mission);
    /// Null when nothing of the mission can be received now.
    layer::RewardDialogLayer* showMissionRewardDialog(layer::MissionInfoDialog* dialog,
                                                      const model::_Mission::ptr& mission);
    void missionClear(layer::MissionInfoDialog* dialog, const model::_Mission::ptr& mission);

    /// The values tutorial scripts reach the screen through, by name.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;
    /// Stores the script values as Lua globals, with the function "getMissionDialog" (the open
    /// mission dialog, or nil).
    void bindScriptValue(lua_State* L) override;

    void messageBoxCallback(const char* key) override;
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    void onEnter() override;
    void onExit() override;

    void onItemShop();
    void onNothing() {}

protected:
    CityScene() = default;

private:
    void enterLocked();
    void runScript(const std::string& name);
    void runTutorialOnEnter();
    void onCharaTap(model::SpriteChara* chara);
    void onObjectTap(platform::Ref* object);
    void onMissionDialogOk(layer::MissionInfoDialog* dialog);
    void onRewardClosed(layer::RewardDialogLayer* rewards);
    /// The closing steps after a clearing: the last message, the loop, the tutorial.
    void afterMissionClear(model::SpriteChara* giver);
    void openReviewPage();
    void registerListeners();

    int cityId_ = 0;
    model::_City::ptr city_;
    platform::RefPtr<platform::ControlButton> map_;
    platform::RefPtr<myui::ScrollViewCustom> scrollView_;
    platform::RefPtr<platform::Node> cityNode_;
    platform::RefPtr<layer::MissionInfoDialog> missionDialog_;
    platform::RefPtr<model::SpriteChara> missionMessageChara_;
    bool missionMessageBefore_ = false;
    platform::RefPtr<model::SpriteChara> talkingChara_;
};

}  // namespace scene
