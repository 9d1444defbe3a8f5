#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Sprite.h"

namespace event {
class Event;
}

namespace myui {
class NumPad;
}

namespace layer {
class InfoDialogLayer;
}

namespace scene {

/// \brief A city shop: the player's stock of the shop by item category, bought with money through
/// the number pad and a confirmation; closing the list returns to the shop's city.
class ShopScene : public BaseScene,
                  public event::IEventListener,
                  public platform::layout::MemberAssigner,
                  public util::IScriptValueBinder {
public:
    enum Mode { kModeNone = 0, kModeBuyList = 1 };

    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Shop";
    static constexpr const char* kSubMenu = "parts/SubMenuShop";
    /// The tab window's members in a lower frame: with the shopkeeper's box under it, it still fits
    /// between the header and the global menu of the 320 x 480 design.
    static constexpr const char* kListPath = "kivo/alchemy/parts/TabWindowShop";
    static constexpr const char* kEntryPath = "kivo/alchemy/parts/TapItemShop";
    static constexpr const char* kTutorialScript = "city_shop_tutorial_one";
    static constexpr int kTutorialCityShop = 8;
    static constexpr int kCategories = 5;
    static constexpr int kNumPadZOrder = 200;

    static ShopScene* create();
    ~ShopScene() override;
    const char* getKindName() const override { return "ShopScene"; }

    /// The shop to open for a stored "cityShopId": the stored shop when it exists, otherwise the
    /// first shop of the stored "cityId", otherwise the first shop of all (0 when there is none).
    static int resolveCityShopId(int stored, int cityId);

    int getCityShopId() const { return cityShopId_; }
    void setCityShopId(int id) { cityShopId_ = id; }
    myui::TapItem* getSelectItem() const { return selectItem_.get(); }
    void setSelectItem(myui::TapItem* item) { selectItem_ = item; }
    int getSelectNum() const { return selectNum_; }
    void setSelectNum(int num) { selectNum_ = num; }
    platform::Sprite* getBaseSprite() const { return baseSprite_.get(); }
    void setBaseSprite(platform::Sprite* sprite) { baseSprite_ = sprite; }
    int getMode() const { return mode_; }
    myui::TabWindow* getWindow() const { return window_.get(); }
    /// The number pad and the confirmation while they are open.
    myui::NumPad* getNumPad() const { return numPad_.get(); }
    layer::InfoDialogLayer* getConfirmDialog() const { return confirm_.get(); }

    /// Refreshes the stock and builds the buy list.
    void onShowBuyItems();
    /// Disables the entries the player cannot buy and says why.
    void updateBuyItems();
    /// Marks the player's items of `category` as seen.
    void updateBuyItemNewFlg(int category);
    void onBuyItemConfirm(myui::TapItem* entry, int num);
    /// Pays for `num` pieces of the entry's item and adds them to the inventory.
    void onBuyItem(myui::TapItem* entry, int num);
    void onBuyCancel();
    /// "<name>.<cityShopId>": every shop speaks its own lines.
    std::string getMessageKey(const std::string& name) const;

    /// How many pieces the player can buy now: the stock, lowered to what the money pays for.
    /// A price of 0 or less limits nothing.
    static int maxBuyable(int stock, int money, int price);

    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }
    void bindScriptValue(lua_State* L) override;
    /// What `bindScriptValue` stores: "window" and "tab" (the button of tab 2) once the list exists.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target, const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

    void onEnter() override;
    void onExit() override;

protected:
    ShopScene() = default;

private:
    void initEvent();
    void onEventBuyItemProcess(event::Event* event);
    void onSelectItem(myui::TapItem* entry);
    void onNumPadFinish(myui::NumPad* pad);
    void showTapMessage(const std::string& name);
    void closeNumPad();
    /// The content centre above the message box: the shop always speaks at the bottom.
    static platform::Point contentCenterAboveMessages();

    int cityShopId_ = 0;
    platform::RefPtr<myui::TabWindow> window_;
    platform::RefPtr<myui::TapItem> selectItem_;
    int selectNum_ = 0;
    platform::RefPtr<platform::Sprite> baseSprite_;
    platform::RefPtr<myui::NumPad> numPad_;
    platform::RefPtr<layer::InfoDialogLayer> confirm_;
    int mode_ = kModeNone;
};

}  // namespace scene
