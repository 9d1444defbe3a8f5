#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "Util/IScriptValueBinder.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/ShopSellInfoDialog.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Sprite.h"

namespace event {
class Event;
}

namespace layer {
class InfoDialogLayer;
}

namespace scene {

/// \brief The player's own shop: the shop picture of its level, the sub-menu for putting item
/// kinds on display, adding stock, the sales report, calling customers and buying the next level,
/// with badges on the buttons that need attention and the tutorial hooks.
///
/// The rules are those of `model::MyShopSales`; the static operations below are what other
/// screens (the global menu's shop badge) use without a live shop screen.
class MyShopScene : public BaseScene,
                    public event::IEventListener,
                    public platform::layout::MemberAssigner,
                    public util::IScriptValueBinder {
public:
    enum Mode { kModeNone = 0, kModeAddStock = 1, kModeSetItem = 3, kModeCall = 4, kModeSellInfo = 5, kModeLevelup = 6 };
    /// The dialog types, as listeners tell the questions apart.
    enum DialogType { kStockConfirm = 0, kCallOffer = 1, kLevelupConfirm = 2, kCallNoMagicItem = 3, kCallNothing = 4 };

    static constexpr const char* kSubMenu = "parts/SubMenuMyShop";
    static constexpr const char* kAddStockPath = "kivo/alchemy/parts/TabWindow";
    static constexpr const char* kSetItemPath = "kivo/alchemy/parts/TabWindowMyShopSetItem";
    static constexpr const char* kEntryPath = "kivo/alchemy/parts/TapItemMyShopAddStock";
    static constexpr const char* kCallDialogPath = "kivo/alchemy/dialog/MagicItemInfoDialog";
    static constexpr const char* kScriptHookEvent = "ScriptRunner::callScriptFunc()";
    static constexpr int kCategories = 5;
    static constexpr int kBadgeTag = 10;
    static constexpr int kSelectWindowTag = 100;
    static constexpr int kReportZOrder = 300;

    /// What this screen needs from parts that come later (the script runner, the message boxes).
    struct Hooks {
        std::function<void(const std::string& scriptName)> runScript;
        std::function<void(const std::string& messageKey)> showMessage;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    static MyShopScene* create();
    ~MyShopScene() override;
    const char* getKindName() const override { return "MyShopScene"; }

    // The economy, usable from any screen.
    static void updateSellItem(std::int64_t time, std::int64_t shift);
    static void checkEnoughStock();
    /// Pays out the takings and asks the header to show the new money.
    static void collectPrevSales();
    static bool processShopLevelup();

    /// Toggles the tapped item kind on display and updates its mark and the window's count.
    void changeShopItemCategory(myui::TapItem* tapItem);
    /// Moves inventory pieces into stock and refreshes the item's entry.
    void setupSellItem(int itemId, const std::vector<std::int64_t>& userItemIds);
    void updateBadge();

    void onSetupItem();
    void onAddStock();
    void onSellInfo();
    void onCall();
    void onLevelup();

    int getMode() const { return mode_; }
    bool getCalledCustomers() const { return calledCustomers_; }
    platform::Sprite* getBackground() const { return background_.get(); }
    myui::TabWindow* getTabWindow() const { return tabWindow_.get(); }
    myui::ShopSellInfoDialog* getSellInfo() const { return sellInfo_.get(); }
    myui::SameItemSelectWindow* getSelectWindow() const { return selectWindow_.get(); }
    myui::TapItem* getTapItem(int itemId) const;
    platform::ControlButton* getAddStockButton() const { return addStockButton_.get(); }
    platform::ControlButton* getSellInfoButton() const { return sellInfoButton_.get(); }
    platform::ControlButton* getLevelupButton() const { return levelupButton_.get(); }
    platform::ControlButton* getSetupShopButton() const { return setupShop_.get(); }
    platform::ControlButton* getSetupItemButton() const { return setupItem_.get(); }
    platform::ControlButton* getCallButton() const { return call_.get(); }

    /// The values tutorial scripts reach the screen through, by name.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;
    void bindScriptValue(lua_State* L) override;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    MyShopScene() = default;

private:
    void addBackground();
    void runTutorialOnEnter();
    /// A tab window of sellable collection items; `displayedOnly` keeps the items on display.
    myui::TabWindow* buildItemWindow(const char* path, bool displayedOnly);
    void openWindow(myui::TabWindow* window);
    void closeWindow(myui::TabWindow* window);
    void refreshStockEntry(int itemId);
    void openSelectWindow(myui::TapItem* item);
    void removeSelectWindow();
    void openSellInfo();
    void closeSellInfo(myui::ShopSellInfoDialog* dialog);
    void onSelectItem(myui::TapItem* item);
    void onSelectClosed(myui::SameItemSelectWindow* window);
    void onDialogOk(layer::InfoDialogLayer* dialog);
    void onDialogCancel(layer::InfoDialogLayer* dialog);
    void onSelectTab(myui::TabWindow* window);
    void onScriptFinished(event::Event* event);
    void setSubMenuVisible(bool visible);
    void setBadge(platform::ControlButton* button, bool on);

    platform::RefPtr<platform::Sprite> background_;
    platform::RefPtr<platform::ControlButton> addStockButton_;
    platform::RefPtr<platform::ControlButton> sellInfoButton_;
    platform::RefPtr<platform::ControlButton> levelupButton_;
    platform::RefPtr<platform::ControlButton> setupShop_;
    platform::RefPtr<platform::ControlButton> setupItem_;
    platform::RefPtr<platform::ControlButton> call_;
    platform::RefPtr<myui::TabWindow> tabWindow_;
    platform::RefPtr<myui::SameItemSelectWindow> selectWindow_;
    platform::RefPtr<myui::ShopSellInfoDialog> sellInfo_;
    std::map<int, platform::RefPtr<myui::TapItem>> tapItems_;
    int mode_ = kModeNone;
    bool calledCustomers_ = false;
};

}  // namespace scene
