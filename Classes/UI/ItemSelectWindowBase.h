#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "UI/ItemSelectPanel.h"
#include "UI/ModalLayer.h"
#include "UI/ScrollBar.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/MenuItemHandlerResolver.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/ScrollViewDelegate.h"

namespace event {
class Event;
}

namespace myui {

class ItemSelectGroup;

/// \brief What every modal item selection window shares: a scrolling grid of selection panels,
/// counted against a needed number, confirmed or cancelled by the player.
///
/// Reports "ItemSelectWindowBase::onClose" with the window as the object on finish and on cancel;
/// the owner removes the window and may show it again later with its selection kept. Each time the
/// window is entered it remembers the selection, so that cancel gives exactly that back.
class ItemSelectWindowBase : public ModalLayer,
                             public platform::layout::MemberAssigner,
                             public platform::layout::MenuItemHandlerResolver,
                             public platform::layout::ControlHandlerResolver,
                             public event::IEventListener,
                             public platform::ScrollViewDelegate {
public:
    using PanelList = std::vector<platform::RefPtr<ItemSelectPanel>>;

    static constexpr const char* kCloseEvent = "ItemSelectWindowBase::onClose";

    ~ItemSelectWindowBase() override;
    const char* getKindName() const override { return "ItemSelectWindow"; }

    virtual platform::ControlButton* getOkButton() const { return okButton_.get(); }
    virtual void setOkButton(platform::ControlButton* button) { okButton_ = button; }
    virtual platform::ControlButton* getCancelButton() const { return cancelButton_.get(); }
    virtual void setCancelButton(platform::ControlButton* button) { cancelButton_ = button; }
    virtual platform::ScrollView* getItemPanel() const { return itemPanel_.get(); }
    virtual void setItemPanel(platform::ScrollView* view) { itemPanel_ = view; }
    virtual ScrollBar* getScrollBar() const { return scrollBar_.get(); }
    virtual void setScrollBar(ScrollBar* bar) { scrollBar_ = bar; }
    virtual platform::Label* getItemName() const { return itemName_.get(); }
    virtual void setItemName(platform::Label* label) { itemName_ = label; }
    virtual int getHaveItemNum() const { return haveItemNum_; }
    virtual void setHaveItemNum(int num) { haveItemNum_ = num; }
    virtual int getNeedNum() const { return needNum_; }
    virtual void setNeedNum(int num) { needNum_ = num; }
    virtual platform::Label* getSelectNum() const { return selectNum_.get(); }
    virtual void setSelectNum(platform::Label* label) { selectNum_ = label; }
    virtual bool getCanceled() const { return canceled_; }
    virtual void setCanceled(bool canceled) { canceled_ = canceled; }
    virtual const PanelList& getPanels() const { return panels_; }
    virtual void setPanels(const PanelList& panels) { panels_ = panels; }
    /// Builds the grid; owners call it once, before adding the window.
    virtual void setup() = 0;
    /// Shows "selected / needed" in the selectNum label.
    virtual void updateSelectNum();
    /// Starts listening for panel taps (done on every entry).
    virtual void initEvent();
    void onEvent(event::Event* event) override = 0;
    virtual void onFinish();
    virtual void onClearSelect();
    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target,
                                                           const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    void scrollViewDidScroll(platform::ScrollView* view) override;
    void scrollViewDidZoom(platform::ScrollView* view) override;

    platform::Ref* ccObject() override { return this; }
    void onEnter() override;
    void onExit() override;

    /// Gives back the selection the window had when it was entered and reports the close.
    void onCancel();
    int getSelectedNum() const;
    /// The selected panels in grid order.
    std::vector<ItemSelectPanel*> getSelectPanels() const;
    /// The piece ids of the selected panels in grid order.
    std::vector<std::int64_t> getSelectPieceIds() const;
    /// Selects every panel that shows piece `pieceId`.
    void setSelectedPanel(std::int64_t pieceId);
    bool hasSelectedPiece(std::int64_t pieceId) const;

    /// Joins the windows of one owner that list the same pieces; null leaves the current group.
    void setSiblingGroup(ItemSelectGroup* group);
    ItemSelectGroup* getSiblingGroup() const { return group_.get(); }
    /// True when a sibling window has the stored piece selected.
    bool isTakenBySibling(std::int64_t pieceId) const;
    /// Disables the panels whose pieces a sibling has chosen and frees the others (done on entry).
    void refreshSiblingBlocks();

protected:
    ItemSelectWindowBase();

    /// Reads the window's layout document with the window as owner; it is added by `finishLayout`.
    /// False when the document cannot be read or the window was set up before.
    bool loadWindowLayout(const char* path);
    /// Pads the panels with fillers from `makeFiller` to whole rows (at least `minRows`), places them
    /// `cellWidth` × `cellHeight` apart from the top row down, and puts them in the scroll view.
    template <class MakeFiller>
    void layoutGrid(int columns, int minRows, float cellWidth, float cellHeight, MakeFiller makeFiller);
    /// Adds the layout and the dimmer behind it.
    void finishLayout();
    /// The tapped panel when `event` is a tap on one of this window's panels, else null.
    ItemSelectPanel* ownTappedPanel(event::Event* event) const;
    /// Refuses a selection of a piece a sibling holds; true when the tap was undone.
    bool refuseSiblingPiece(ItemSelectPanel* tapped);
    /// Whether the panels stand for single pieces, which siblings must not share; a window that
    /// lists item kinds or owner-made entries says no.
    virtual bool excludesSiblingPieces() const { return true; }
    /// The tap rule of the multi-item and any-item windows: with `oneSelect` the tapped panel alone
    /// stays selected and the window finishes; otherwise a tap past the needed number is refused.
    void applyListTap(ItemSelectPanel* tapped, bool oneSelect);
    void filterVisiblePanels();

    platform::RefPtr<platform::ControlButton> okButton_;
    platform::RefPtr<platform::ControlButton> cancelButton_;
    platform::RefPtr<platform::ScrollView> itemPanel_;
    platform::RefPtr<ScrollBar> scrollBar_;
    platform::RefPtr<platform::Label> itemName_;
    platform::RefPtr<platform::Label> selectNum_;
    platform::RefPtr<platform::Node> layoutRoot_;
    int haveItemNum_ = 0;
    int needNum_ = 0;
    bool canceled_ = false;
    PanelList panels_;
    std::vector<bool> stashed_;
    float cellHeight_ = 0;
    bool setUp_ = false;
    platform::RefPtr<ItemSelectGroup> group_;

private:
    void placeGrid(int columns, int rows, float cellWidth, float cellHeight);
};

template <class MakeFiller>
void ItemSelectWindowBase::layoutGrid(int columns, int minRows, float cellWidth, float cellHeight,
                                      MakeFiller makeFiller) {
    if (columns < 1) columns = 1;
    const int count = static_cast<int>(panels_.size());
    const int rows = std::max(minRows, (count + columns - 1) / columns);
    while (static_cast<int>(panels_.size()) < rows * columns) panels_.emplace_back(makeFiller());
    placeGrid(columns, rows, cellWidth, cellHeight);
}

}  // namespace myui
