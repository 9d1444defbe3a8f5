/*
 * Lets the player pick a fixed number of pieces of one item from a grid. setup() queries the
 * stored pieces, appends the caller's extra ones and makes a panel for each; taps then arrive
 * through onEvent(), which keeps the selection within needNum_. The automatic selections walk the
 * same panels from one end or the other. Every change of selection ends in updateSelectNum(),
 * which must follow it to keep the shown count right.
 */
#include "UI/SameItemSelectWindow.h"

#include "Event/Event.h"
#include "Model/_Item.h"
#include "UI/WidgetEvents.h"

namespace myui {

// needNum_ belongs to the base class, so it is assigned in the body and cannot stand in the
// initializer list.
SameItemSelectWindow::SameItemSelectWindow(int itemId, int needNum, int minimumQuality)
    : itemId_(itemId), quality_(minimumQuality) {
    needNum_ = needNum;
}

SameItemSelectWindow* SameItemSelectWindow::create(int itemId, int needNum) {
    return create(itemId, needNum, 0);
}

SameItemSelectWindow* SameItemSelectWindow::create(int itemId, int needNum, int minimumQuality) {
    auto* window = new SameItemSelectWindow(itemId, needNum, minimumQuality);
    window->autorelease();
    return window;
}

void SameItemSelectWindow::setup() { setup(model::_UserItem::list()); }

// Item id and minimum quality are read here only, so setItemId() and setQuality() take effect at
// the next setup(). The extra pieces are not filtered by either.
void SameItemSelectWindow::setup(const model::_UserItem::list& extraPieces) {
    if (!loadWindowLayout(kLayoutPath)) return;
    model::_UserItem::list pieces =
        model::_UserItem::findByOrder("quality", "item_id = %d and %d <= quality", itemId_, quality_);
    pieces.insert(pieces.end(), extraPieces.begin(), extraPieces.end());
    haveItemNum_ = static_cast<int>(pieces.size());

    // Panels of an earlier setup() are dropped, and their selection with them.
    panels_.clear();
    for (const model::_UserItem::ptr& piece : pieces) {
        if (!piece) continue;
        const std::int64_t id = piece.get_id();
        ItemSelectPanel* panel = ItemSelectPanel::create(id, piece->item_id, true);
        // A dummy piece is not stored, so the panel cannot read its quality back.
        if (id < 0 && panel->getQuality()) {
            panel->getQuality()->setString(std::to_string(piece->quality));
            panel->getQuality()->setVisible(true);
        }
        panels_.emplace_back(panel);
    }
    layoutGrid(kColumns, kMinRows, kCellSize, kCellSize, [] { return ItemSelectPanel::create(0, 0); });

    // The name is taken from the first piece, so with no pieces the label keeps its text.
    if (!pieces.empty() && itemName_)
        if (model::_Item::ptr item = model::_Item::findOne(pieces.front()->item_id)) itemName_->setString(item->name);
    updateSelectNum();
    finishLayout();
}

// The tapped panel already counts as selected here. With needNum_ 2 and A and B chosen, tapping C
// gives 3: select-and-clear then releases A, the first other selected panel in grid order, and
// otherwise C itself is released.
void SameItemSelectWindow::onEvent(event::Event* event) {
    ItemSelectPanel* tapped = ownTappedPanel(event);
    if (!tapped) return;
    if (refuseSiblingPiece(tapped)) return;
    if (getSelectedNum() > needNum_) {
        if (selectAndClear_) {
            for (const auto& panel : panels_) {
                if (panel.get() != tapped && panel->getSelected()) {
                    panel->setSelected(false);
                    break;
                }
            }
        } else {
            tapped->setSelected(false);
        }
    }
    updateSelectNum();
}

bool SameItemSelectWindow::canAutoSelect(const ItemSelectPanel* panel) const {
    // Only stored pieces can be used up; a filler or a dummy would leave the owner a row to delete
    // that does not exist.
    return !panel->getSelected() && panel->isRealPiece() && panel->getItemId() != 0 &&
           !isTakenBySibling(panel->getPieceId());
}

// Existing choices count towards the goal: with 2 of 5 selected, 3 more are added. It stops early
// when the panels run out, so isEnough() may still be false.
void SameItemSelectWindow::autoSelectLow() {
    for (auto it = panels_.begin(); it != panels_.end() && getSelectedNum() < needNum_; ++it)
        if (canAutoSelect(it->get())) (*it)->setSelected(true);
    updateSelectNum();
}

// Walking backwards meets the extra pieces first, as they were appended last; dummies among them
// are passed over by canAutoSelect().
void SameItemSelectWindow::autoSelectHigh() {
    for (auto it = panels_.rbegin(); it != panels_.rend() && getSelectedNum() < needNum_; ++it)
        if (canAutoSelect(it->get())) (*it)->setSelected(true);
    updateSelectNum();
}

platform::layout::MenuHandler SameItemSelectWindow::onResolveMenuItemHandler(platform::Ref* target,
                                                                             const std::string& name) {
    if (target == this && name == "onAutoSelect")
        return [this](platform::Ref*) {
            playSelectSound();
            onAutoSelect();
        };
    return ItemSelectWindowBase::onResolveMenuItemHandler(target, name);
}

}  // namespace myui
