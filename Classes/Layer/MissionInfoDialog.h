/*
 * Holds the state of one mission screen: the mission, the nodes bound from the layout, the entries
 * built for orders and rewards, and the selection windows. setupMission() fills most of it after
 * create(), while setChara() separately attaches the giver. Order entries and their windows share
 * the order id as key, which is how a tapped entry finds its window and how a shortage found in a
 * window gets back to the entry.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Event/IEventListener.h"
#include "Layer/InfoDialogLayer.h"
#include "Model/_Mission.h"
#include "UI/ItemSelectGroup.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TapItem.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace model {
class SpriteChara;
}

namespace layer {

/// \brief A mission as its giver tells it: story, orders and rewards, with Accept, or with Deliver
/// once accepted. Delivering picks the pieces for each item order in a selection window.
///
/// OK on a fulfilled, accepted mission first plays the clear stamp; a tap on the stamp then answers
/// "InfoDialog::OK". The attached object is the giver.
class MissionInfoDialog : public InfoDialogLayer, public event::IEventListener {
public:
    static constexpr const char* kLayout = "kivo/alchemy/dialog/MissionInfoDialog";
    static constexpr const char* kItemEntry = "kivo/alchemy/parts/TapItemMissionItem";
    static constexpr const char* kTutorialEntry = "kivo/alchemy/parts/TapItemMissionTutorial";
    static constexpr const char* kOtherEntry = "kivo/alchemy/parts/TapItemMissionOther";
    static constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
    // Caps order entries, reward entries and the orders considered for windows alike.
    static constexpr int kMaxEntries = 3;
    // Entry n, counted from 0, sits at y = -45 * (n + 1), so three entries lie at -45, -90 and
    // -135.
    static constexpr float kEntryHeight = 45;
    static constexpr int kTutorialMission = 28;

    static MissionInfoDialog* create();
    ~MissionInfoDialog() override;
    const char* getKindName() const override { return "MissionInfoDialog"; }

    void setupMission(const model::_Mission::ptr& mission);
    // Depends on the accepted state, which setupMission() sets before calling this.
    void setOrder(const model::_MissionOrder::list& orders);
    void setReward(const model::_MissionReward::list& rewards);
    void setChara(model::SpriteChara* chara);
    // Empties the window map first, so picks held by earlier windows no longer count.
    void makeOrderSelectWindow(const model::_MissionOrder::list& orders);
    void checkDeliver();
    bool isEnough() const;
    // Ids of the picked pieces, grouped by ascending order id; empty when there are no windows.
    std::vector<std::int64_t> getSelectedUserItemId() const;

    void onOk() override;
    void onTapClear();
    // Called from the layout's timeline, or directly by onOk() when the sequence cannot run.
    void onFinishClearAnimation();

    const model::_Mission::ptr& getMission() const { return mission_; }
    bool isAccepted() const { return accepted_; }
    const std::map<int, platform::RefPtr<myui::TapItem>>& getOrderItems() const { return orderItems_; }
    const std::map<int, platform::RefPtr<myui::SameItemSelectWindow>>& getOrderWindows() const { return windows_; }
    myui::SameItemSelectWindow* getOpenWindow() const { return openWindow_.get(); }
    const std::vector<platform::RefPtr<myui::TapItem>>& getRewardItems() const { return rewardItems_; }
    platform::Label* getStatus() const { return status_.get(); }
    platform::Label* getNameLabel() const { return name_.get(); }
    platform::ControlButton* getClearItemBase() const { return clearItemBase_.get(); }
    platform::ControlButton* getTouchGuard() const { return touchGuard_.get(); }
    bool isClearAnimationDone() const { return clearDone_; }

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    void onEnter() override;
    void onExit() override;

    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;

    /// Whether the tutorial built on mission 28 is at its mission step.
    static bool inMissionTutorial(int missionId);
    static void postHook(int hook);

protected:
    MissionInfoDialog() = default;

private:
    void openWindow(int orderId);
    void closeWindow();
    void setGuard(bool on);

    model::_Mission::ptr mission_;
    // Copied from the mission in setupMission() and not refreshed if the mission changes later.
    bool accepted_ = false;
    platform::RefPtr<platform::Label> name_;
    platform::RefPtr<platform::Sprite> chara_;
    platform::RefPtr<platform::Node> orderRoot_;
    platform::RefPtr<platform::Node> rewardRoot_;
    platform::RefPtr<platform::Label> status_;
    platform::RefPtr<platform::ControlButton> clearItemBase_;
    platform::RefPtr<platform::ControlButton> touchGuard_;
    // Keyed by order id; tutorial orders are included although they have no window.
    std::map<int, platform::RefPtr<myui::TapItem>> orderItems_;
    // Keeps each window alive while it is closed, so its picks are still there at delivery.
    std::map<int, platform::RefPtr<myui::SameItemSelectWindow>> windows_;
    std::vector<platform::RefPtr<myui::TapItem>> rewardItems_;
    // The window now attached as a child, or null when none is open.
    platform::RefPtr<myui::SameItemSelectWindow> openWindow_;
    platform::RefPtr<myui::ItemSelectGroup> siblings_;
    // Stays false until the stamp has finished, which holds back the answer in onTapClear().
    bool clearDone_ = false;
};

}  // namespace layer
