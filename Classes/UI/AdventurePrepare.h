#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Event/IEventListener.h"
#include "Layer/InfoDialogLayer.h"
#include "Model/_Dungeon.h"
#include "Model/_UserCompanion.h"
#include "UI/ModalLayer.h"
#include "UI/TabWindow.h"
#include "UI/TapItemToggle.h"
#include "platform/base/RefPtr.h"

namespace event {
class Event;
}

namespace model {
class _Item;
}

namespace myui {

/// \brief The window that prepares an adventure into one dungeon: an area, one to three
/// companions, their hire and the area's power, and setting out.
///
/// Posts "AdventurePrepare::onClose" with the window when it closes; `getIsGotoAdventure` then
/// says whether the player set out (or resumed) into `getSelectArea`.
class AdventurePrepare : public ModalLayer, public event::IEventListener {
public:
    static constexpr const char* kCloseEvent = "AdventurePrepare::onClose";
    static constexpr const char* kWindowPath = "kivo/alchemy/parts/TabWindowSingle";
    static constexpr const char* kAreaEntryPath = "kivo/alchemy/parts/TapItemArea";
    static constexpr const char* kCompanionEntryPath = "kivo/alchemy/parts/TapItemCompanion";
    static constexpr const char* kMagicItemDialogPath = "kivo/alchemy/dialog/MagicItemInfoDialog";
    static constexpr const char* kIconInAdventure = "kivoResources/parts/icon_adventure_in.png";
    static constexpr const char* kIconNew = "kivoResources/parts/icon_adventure_new.png";
    static constexpr int kMaxCompanions = 3;
    /// Must be cleared before the first adventure; setting out clears it.
    static constexpr int kAdventureTutorial = 9;

    enum DialogType { kDialogConfirm = 0, kDialogMagicItem = 1, kDialogError = 2, kDialogNoMagicItem = 3 };

    /// Autoreleased; the dungeon's areas and the player's companions are listed at once.
    static AdventurePrepare* create(int dungeonId);
    ~AdventurePrepare() override;
    const char* getKindName() const override { return "AdventurePrepare"; }

    int getDungeonId() const { return dungeonId_; }
    void setDungeonId(int id) { dungeonId_ = id; }
    /// The touched map object that opened the window (not retained).
    platform::Ref* getObject() const { return object_; }
    void setObject(platform::Ref* object) { object_ = object; }
    bool getIsGotoAdventure() const { return gotoAdventure_; }
    void setIsGotoAdventure(bool flag) { gotoAdventure_ = flag; }
    int getSelectArea() const { return selectArea_; }
    void setSelectArea(int areaId) { selectArea_ = areaId; }

    TabWindow* getAreaWindow() const { return areaWindow_.get(); }
    TabWindow* getCompanionWindow() const { return companionWindow_.get(); }
    const std::map<int, platform::RefPtr<TapItemToggle>>& getCompanionItems() const { return companionItems_; }
    /// Row ids of the chosen companions, in the order chosen.
    const std::vector<int>& getSelectedCompanions() const { return selected_; }
    layer::InfoDialogLayer* getInfoDialog() const { return infoDialog_.get(); }

    void setupAreaList();
    void setupCompanionList();
    void showAreaList();
    void showCompanionList();
    void checkCompanionMoney();
    void updateCompanionSelectNum();
    void showConfirm();
    void showMagicItemUse();
    void showError();
    /// Spends one magic item on a full refill of power; the error dialog when the player has none.
    void useMagicItem();
    /// Sets out in one transaction; false, with nothing changed, when the power, the money or the
    /// choice does not allow it.
    bool gotoAdventure();
    void onClose();

    /// The sums of the collecting bonuses of `companions` that apply to `item`.
    static int getCompanionItemNum(const model::_Item& item, const model::_UserCompanion::list& companions);
    static int getCompanionItemProbability(const model::_Item& item, const model::_UserCompanion::list& companions);

    /// The values tutorial scripts reach the window through, by name.
    std::vector<std::pair<std::string, platform::Ref*>> getScriptValues() const;

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    void onEnter() override;
    void onExit() override;

protected:
    AdventurePrepare() = default;

private:
    bool init(int dungeonId);
    void onSelectArea(TapItemBase* item);
    void onSelectCompanion(TapItemToggle* item);
    void onFinish();
    void onDialogOk(layer::InfoDialogLayer* dialog);
    void showNoMagicItem();
    void openDialog(layer::InfoDialogLayer* dialog, int type);
    int selectedPrice() const;
    bool isMine(platform::Ref* window) const;

    int dungeonId_ = 0;
    platform::Ref* object_ = nullptr;
    bool gotoAdventure_ = false;
    int selectArea_ = 0;
    model::_Dungeon::ptr dungeon_;
    platform::RefPtr<TabWindow> areaWindow_;
    platform::RefPtr<TabWindow> companionWindow_;
    std::map<int, platform::RefPtr<TapItemToggle>> companionItems_;
    std::vector<int> selected_;
    platform::RefPtr<layer::InfoDialogLayer> infoDialog_;
    bool closed_ = false;
};

}  // namespace myui
