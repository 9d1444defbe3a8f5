/*
 * Runs a modal grid of selection panels from set-up to the closing event. A derived window loads
 * its layout, fills panels_, lays out the grid and then calls finishLayout, in that order, because
 * the grid needs the scroll view bound by the load. A tapped panel toggles itself first and
 * reports afterwards, so the tap rules here accept or undo a change already made. Entering records
 * the selection, cancelling restores it, and both finish and cancel post the same event, told
 * apart by canceled_. Through an optional sibling group, a piece chosen in one window is refused
 * in the others.
 */
#include "UI/ItemSelectWindowBase.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/_SystemText.h"
#include "UI/CustomClassLoaders.h"
#include "UI/ItemSelectGroup.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

ItemSelectWindowBase::ItemSelectWindowBase() = default;

ItemSelectWindowBase::~ItemSelectWindowBase() {
    // The group is told first, so that it no longer counts a window that is going away.
    if (group_) group_->remove(this);
    // The view may outlive the window in the layout's hands; it must not call back.
    if (itemPanel_ && itemPanel_->getDelegate() == this) itemPanel_->setDelegate(nullptr);
}

bool ItemSelectWindowBase::loadWindowLayout(const char* path) {
    // The grid is built once; a second set-up would stack a second layout over the first.
    if (setUp_) return false;
    // The flag is set before the load, so a failed load uses up the one attempt too.
    setUp_ = true;
    layoutRoot_ = platform::layout::LayoutReader::load(path ? path : "", this, createCustomClassLibrary());
    return layoutRoot_ != nullptr;
}

// Needs columns of at least 1, which layoutGrid ensures. The y axis points up, so rows are counted
// down from the content height: with 3 columns, 2 rows and cells of 100 by 80, the content is 160
// high, panel 0 sits at (0, 80) and panel 4 at (100, 0).
void ItemSelectWindowBase::placeGrid(int columns, int rows, float cellWidth, float cellHeight) {
    cellHeight_ = cellHeight;
    const float contentHeight = static_cast<float>(rows) * cellHeight;
    platform::Layer* grid = platform::Layer::create();
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        const int r = static_cast<int>(k) / columns;
        const int c = static_cast<int>(k) % columns;
        ItemSelectPanel* panel = panels_[k].get();
        panel->setPosition(static_cast<float>(c) * cellWidth, contentHeight - static_cast<float>(r + 1) * cellHeight);
        grid->addChild(panel);
    }
    if (!itemPanel_) return;
    itemPanel_->setContainer(grid);
    itemPanel_->setContentSize(platform::Size(static_cast<float>(columns) * cellWidth, contentHeight));
    const float viewHeight = itemPanel_->getViewSize().height;
    // This lines the top of the content up with the top of the view: a view of 240 over content of
    // 480 gives an offset of -240. The scroll bar then starts at 240, the same value that
    // scrollViewDidScroll derives by negating the offset.
    itemPanel_->setContentOffset(platform::Point(0, viewHeight - contentHeight), false);
    itemPanel_->setDelegate(this);
    // The delegate was set only after the offset, so the first filtering is done by hand.
    filterVisiblePanels();
    if (scrollBar_) {
        scrollBar_->setLength(viewHeight, contentHeight, viewHeight);
        scrollBar_->setBarPosision(contentHeight - viewHeight);
        scrollBar_->setScrollView(itemPanel_.get());
    }
}

void ItemSelectWindowBase::finishLayout() {
    if (layoutRoot_ && !layoutRoot_->getParent()) addChild(layoutRoot_.get());
    setBackLayer();
}

void ItemSelectWindowBase::filterVisiblePanels() {
    if (!itemPanel_) return;
    const float viewHeight = itemPanel_->getViewSize().height;
    const float oy = itemPanel_->getContentOffset().y;
    const float h = cellHeight_;
    for (const auto& panel : panels_) {
        const float y = panel->getPositionY();
        // The view shows content from -oy to viewHeight - oy, and a panel stays visible while it
        // overlaps that span. With a view of 240, oy of -240 and h of 80, the span is 240 to 480:
        // a panel at y 160 ends exactly at 240 and is hidden, while one at 400 is shown.
        panel->setVisible(-oy < y + h && y + h <= viewHeight - oy + h);
    }
}

void ItemSelectWindowBase::scrollViewDidScroll(platform::ScrollView* view) {
    if (!view || view != itemPanel_.get()) return;
    filterVisiblePanels();
    if (scrollBar_) scrollBar_->setBarPosision(-view->getContentOffset().y);
}

void ItemSelectWindowBase::scrollViewDidZoom(platform::ScrollView*) {}

void ItemSelectWindowBase::updateSelectNum() {
    if (!selectNum_) return;
    selectNum_->setString(model::_SystemText::get("common.same.item.select.num", getSelectedNum(), needNum_));
}

void ItemSelectWindowBase::initEvent() {
    event::EventManager::sharedManager()->addListener(ItemSelectPanel::kTapEvent, this);
}

void ItemSelectWindowBase::onEnter() {
    stashed_.clear();
    // The states are stored by position, so panels_ must keep its order until onCancel reads them
    // back.
    for (const auto& panel : panels_) stashed_.push_back(panel->getSelected());
    // Siblings may have changed their choice while this window was off screen, so the blocks are
    // worked out anew on each entry.
    refreshSiblingBlocks();
    ModalLayer::onEnter();
    // A layer registers for touches after its children, so on a second entry the scroll view
    // would be asked before the panel buttons it holds and swallow their taps. Renewing the
    // priorities in tree order makes every child newer than its parent again.
    const int childPriority = getTouchPriority() - 1;
    // The first value differs from the final one, so the second call is a real change even for
    // children already at childPriority. With an own priority of -100 the calls pass -100 and then
    // -101.
    setPriorityForChildren(this, childPriority + 1);
    setPriorityForChildren(this, childPriority);
    initEvent();
    updateSelectNum();
}

void ItemSelectWindowBase::onExit() {
    event::EventManager::sharedManager()->removeListener(this);
    ModalLayer::onExit();
}

void ItemSelectWindowBase::onFinish() {
    // The owner may remove the window while handling the event, so this reference keeps it alive
    // until the call returns.
    platform::RefPtr<ItemSelectWindowBase> keep(this);
    canceled_ = false;
    postWidgetEvent(kCloseEvent, this);
}

void ItemSelectWindowBase::onCancel() {
    platform::RefPtr<ItemSelectWindowBase> keep(this);
    playSelectSound();
    canceled_ = true;
    // Only panels that differ are set, because setSelected would otherwise renew the selection
    // time of untouched ones. The restore precedes the event, so the owner already sees the old
    // selection.
    for (std::size_t i = 0; i < panels_.size() && i < stashed_.size(); ++i)
        if (panels_[i]->getSelected() != stashed_[i]) panels_[i]->setSelected(stashed_[i]);
    updateSelectNum();
    postWidgetEvent(kCloseEvent, this);
}

// The stored states are left alone, so a cancel after clearing still brings back the selection
// from entry.
void ItemSelectWindowBase::onClearSelect() {
    for (const auto& panel : panels_)
        if (panel->getSelected()) panel->setSelected(false);
    updateSelectNum();
}

int ItemSelectWindowBase::getSelectedNum() const {
    int selected = 0;
    for (const auto& panel : panels_)
        if (panel->getSelected()) ++selected;
    return selected;
}

std::vector<ItemSelectPanel*> ItemSelectWindowBase::getSelectPanels() const {
    std::vector<ItemSelectPanel*> selected;
    for (const auto& panel : panels_)
        if (panel->getSelected()) selected.push_back(panel.get());
    return selected;
}

std::vector<std::int64_t> ItemSelectWindowBase::getSelectPieceIds() const {
    std::vector<std::int64_t> ids;
    // Ids are not filtered: a selected dummy piece adds its negative id and a cell without a piece
    // adds 0.
    for (const auto& panel : panels_)
        if (panel->getSelected()) ids.push_back(panel->getPieceId());
    return ids;
}

// Neither the needed number nor sibling claims are checked here, and the count label is not
// refreshed; onEnter does that on the next entry.
void ItemSelectWindowBase::setSelectedPanel(std::int64_t pieceId) {
    for (const auto& panel : panels_)
        if (panel->getPieceId() == pieceId) panel->setSelected(true);
}

bool ItemSelectWindowBase::hasSelectedPiece(std::int64_t pieceId) const {
    for (const auto& panel : panels_)
        if (panel->getSelected() && panel->getPieceId() == pieceId) return true;
    return false;
}

void ItemSelectWindowBase::setSiblingGroup(ItemSelectGroup* group) {
    if (group_ == group) return;
    if (group_) group_->remove(this);
    group_ = group;
    if (group_) group_->add(this);
}

bool ItemSelectWindowBase::isTakenBySibling(std::int64_t pieceId) const {
    return group_ && excludesSiblingPieces() && group_->isTakenByOther(this, pieceId);
}

void ItemSelectWindowBase::refreshSiblingBlocks() {
    // Fillers, unowned items and dummy pieces have no stored row to compete for, so their block
    // flag is not touched.
    for (const auto& panel : panels_)
        if (panel->isRealPiece()) panel->setBlocked(isTakenBySibling(panel->getPieceId()));
}

ItemSelectPanel* ItemSelectWindowBase::ownTappedPanel(event::Event* event) const {
    if (!event || std::string(event->getKey()) != ItemSelectPanel::kTapEvent) return nullptr;
    auto* tapped = platform::dyncast<ItemSelectPanel>(event->getObject());
    if (!tapped) return nullptr;
    // Every entered window hears every panel's tap; only its own panels concern it.
    for (const auto& panel : panels_)
        if (panel.get() == tapped) return tapped;
    return nullptr;
}

bool ItemSelectWindowBase::refuseSiblingPiece(ItemSelectPanel* tapped) {
    // A panel that is now unselected was just released by the tap, which needs no refusal.
    if (!tapped->getSelected() || !isTakenBySibling(tapped->getPieceId())) return false;
    tapped->setSelected(false);
    updateSelectNum();
    return true;
}

void ItemSelectWindowBase::applyListTap(ItemSelectPanel* tapped, bool oneSelect) {
    if (isTakenBySibling(tapped->getPieceId())) {
        tapped->setSelected(false);
        updateSelectNum();
        return;
    }
    if (oneSelect) {
        for (const auto& panel : panels_)
            if (panel.get() != tapped && panel->getSelected()) panel->setSelected(false);
        // Tapping the panel that was already chosen has just switched it off, so it is switched on
        // again before the window finishes.
        if (!tapped->getSelected()) tapped->setSelected(true);
        onFinish();
        return;
    }
    // With 3 needed and 3 chosen, a fourth tap makes the count 4 and is undone. A tap that
    // deselects lowers the count and passes.
    if (getSelectedNum() > needNum_) tapped->setSelected(false);
    updateSelectNum();
}

bool ItemSelectWindowBase::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "okButton") return MYUI_BIND_MEMBER(okButton_, node), true;
    if (name == "cancelButton") return MYUI_BIND_MEMBER(cancelButton_, node), true;
    if (name == "itemPanel") return MYUI_BIND_MEMBER(itemPanel_, node), true;
    if (name == "scrollBar") return MYUI_BIND_MEMBER(scrollBar_, node), true;
    if (name == "itemName") return MYUI_BIND_MEMBER(itemName_, node), true;
    if (name == "selectNum") return MYUI_BIND_MEMBER(selectNum_, node), true;
    return false;
}

platform::layout::MenuHandler ItemSelectWindowBase::onResolveMenuItemHandler(platform::Ref* target,
                                                                             const std::string& name) {
    if (target != this) return {};
    if (name == "onFinish")
        return [this](platform::Ref*) {
            // The sound belongs to the button and not to onFinish, because applyListTap also calls
            // onFinish after the panel has played its own. onCancel plays the sound itself, so its
            // handler adds none.
            playSelectSound();
            onFinish();
        };
    if (name == "onCancel") return [this](platform::Ref*) { onCancel(); };
    if (name == "onClearSelect")
        return [this](platform::Ref*) {
            playSelectSound();
            onClearSelect();
        };
    return {};
}

platform::layout::ControlHandler ItemSelectWindowBase::onResolveControlHandler(platform::Ref* target,
                                                                               const std::string& name,
                                                                               std::uint32_t) {
    // Control buttons share the menu item names; the wrapper only drops the event argument.
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

}  // namespace myui
