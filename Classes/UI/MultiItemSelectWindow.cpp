/*
 * Builds a grid of selectable panels from a list of item pieces and turns taps on them into
 * selections. `setup` loads the window, asks `getUserItems` for the entries, makes one panel for
 * each, then lays out the grid and refreshes the selection count. The option fields must be set
 * before `setup`, because they decide both the list and how panels are filled.
 */
#include "UI/MultiItemSelectWindow.h"

#include <set>

#include "Model/_Item.h"
#include "Model/_SystemText.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserShopItem.h"

namespace myui {

MultiItemSelectWindow* MultiItemSelectWindow::create() {
    auto* window = new MultiItemSelectWindow();
    window->autorelease();
    return window;
}

// Pieces given by the owner bypass the type and uniqueness filters. Otherwise the item type is
// resolved to ids first, and those ids select the held pieces.
model::_UserItem::list MultiItemSelectWindow::getUserItems() const {
    if (useAnyItems_) return anyItems_;
    model::_UserItem::list listed;
    const model::_Item::list items = model::_Item::findWhere("type = ?", {itemType_}, "id");
    // This branch lists kinds rather than holdings: kinds still new to the collection are left
    // out, and a dummy piece stands for each of the rest.
    if (uniqueItems_ && useItemCollection_) {
        for (const model::_Item::ptr& item : items)
            if (!model::_UserItemCollection::isNew(item->id))
                listed.push_back(model::_UserItem::dummy(item->id));
        return listed;
    }
    std::vector<int> ids;
    for (const model::_Item::ptr& item : items) ids.push_back(item->id);
    model::_UserItem::list owned = model::_UserItem::findHaveItems("item_id", ids);
    if (!uniqueItems_) return owned;
    std::set<int> seen;
    for (model::_UserItem::ptr& piece : owned)
        if (seen.insert(piece->item_id).second) listed.push_back(std::move(piece));
    return listed;
}

void MultiItemSelectWindow::setup() {
    if (!loadWindowLayout(windowFileName_.c_str())) return;
    const model::_UserItem::list entries = getUserItems();
    panels_.clear();
    // The grid factory below captures this pointer, so `panelFileName_` must not change until
    // `layoutGrid` is done.
    const char* panelPath = panelFileName_.c_str();
    // The blank goes in first, so it leads the grid, and it is enabled explicitly because it has
    // no item behind it.
    if (useBlankPanel_) {
        ItemSelectPanel* blank = ItemSelectPanel::create(panelPath, 0, 0, false);
        if (platform::Label* name = blank->getName()) {
            name->setString(model::_SystemText::get("compound_item.none"));
            name->setVisible(true);
        }
        blank->setEnabled(true);
        blankPanel_ = blank;
        panels_.emplace_back(blank);
    }
    for (const model::_UserItem::ptr& piece : entries) {
        if (!piece) continue;
        const std::int64_t id = piece.get_id();
        const int itemId = piece->item_id;
        ItemSelectPanel* panel = ItemSelectPanel::create(panelPath, id, itemId, false);
        if (uniqueItems_ && itemId > 0) {
            const int num = countByShop_ ? model::_UserShopItem::count("item_id = %d", itemId)
                                         : model::_UserItem::count("item_id = %d", itemId);
            panel->updateNum(num);
        }
        // The count must already be set here, since it decides whether the button is enabled. The
        // lookup skips ids with no item record.
        if (id < 0 && itemId > 0 && model::_Item::findOne(itemId)) {
            panel->setItemId(itemId);
            panel->setItemName(itemId);
            panel->setItemSprite(itemId);
            panel->setEnabled(panel->getNum() > 0);
        }
        panels_.emplace_back(panel);
    }
    // The blank panel is included: five pieces plus a blank give 6.
    haveItemNum_ = static_cast<int>(panels_.size());
    if (haveItemNum_ > 0 && itemName_) itemName_->setString(title_);
    layoutGrid(colNum_, rowNum_, kCellWidth, kCellHeight,
               [panelPath] { return ItemSelectPanel::create(panelPath, 0, 0, false); });
    finishLayout();
    updateSelectNum();
}

void MultiItemSelectWindow::onEvent(event::Event* event) {
    if (ItemSelectPanel* tapped = ownTappedPanel(event)) applyListTap(tapped, oneSelect_);
}

// The blank panel can be the result too, as it is kept in the same list.
ItemSelectPanel* MultiItemSelectWindow::getSelectPanelFirst() const {
    for (const auto& panel : panels_)
        if (panel->getSelected()) return panel.get();
    return nullptr;
}

}  // namespace myui
