/*
 * Builds the list of items one character can put in one slot and turns a tap into the choice.
 * setup() loads the layout, takes one piece per item from getUserItems(), puts the "none" panel in
 * front and selects the panel that matches the worn item. onEvent() later moves the selection to
 * the tapped panel and finishes. The choice is stored in the panels themselves, which is where
 * getSelectPanelFirst() reads it. Character id, category and file names have to be set before
 * setup(), because the grid is built from them there.
 */
#include "UI/EquipmentItemSelectWindow.h"

#include <algorithm>
#include <set>

#include "Model/_Equipment.h"
#include "Model/_SystemText.h"
#include "Model/_UserEquipment.h"
#include "UI/EquipmentTutorial.h"

namespace myui {

EquipmentItemSelectWindow* EquipmentItemSelectWindow::create() {
    auto* window = new EquipmentItemSelectWindow();
    window->autorelease();
    return window;
}

// Gives 0 when the slot has no row, and the callers take 0 to mean that nothing is worn.
int EquipmentItemSelectWindow::wornItemId() const {
    model::_UserEquipment::ptr row = model::_UserEquipment::get(charaId_, category_);
    return row ? row->item_id : 0;
}

// Pieces of items 7, 5 and 7 with item 6 worn come out as 5, 6, 7: the second 7 is dropped and 6
// is a dummy.
model::_UserItem::list EquipmentItemSelectWindow::getUserItems() const {
    std::vector<int> ids;
    for (const model::_Equipment::ptr& record : model::_Equipment::get(category_, charaId_)) ids.push_back(record->item_id);
    model::_UserItem::list listed;
    std::set<int> seen;
    // With no wearable item the query is skipped, but a worn item can still be added below.
    if (!ids.empty()) {
        for (model::_UserItem::ptr& piece : model::_UserItem::findHaveItems("item_id", ids))
            if (seen.insert(piece->item_id).second) listed.push_back(std::move(piece));
    }
    const int worn = wornItemId();
    // The dummy is added only if the worn item was not met above and dummy() returns one.
    if (worn != 0 && !seen.count(worn))
        if (model::_UserItem::ptr dummy = model::_UserItem::dummy(worn)) listed.push_back(dummy);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const model::_UserItem::ptr& a, const model::_UserItem::ptr& b) { return a->item_id < b->item_id; });
    return listed;
}

void EquipmentItemSelectWindow::setup() {
    if (!loadWindowLayout(windowFileName_.c_str())) return;
    const model::_UserItem::list entries = getUserItems();
    // Counts the items only; the "none" panel is not included.
    haveItemNum_ = static_cast<int>(entries.size());
    const int worn = wornItemId();
    const char* panelPath = panelFileName_.c_str();
    panels_.clear();

    ItemSelectPanel* blank = ItemSelectPanel::create(panelPath, 0, 0, true);
    if (platform::Label* name = blank->getName()) {
        name->setString(model::_SystemText::get("equipment.none"));
        name->setVisible(true);
    }
    blank->setEnabled(true);
    if (worn == 0) blank->setSelected(true);
    blankPanel_ = blank;
    panels_.emplace_back(blank);

    for (const model::_UserItem::ptr& piece : entries) {
        const std::int64_t id = piece.get_id();
        const int itemId = piece->item_id;
        ItemSelectPanel* panel = ItemSelectPanel::create(panelPath, id, itemId, true);
        if (id < 0) {
            // The worn item with no piece in the inventory: shown by its kind.
            panel->setItemId(itemId);
            panel->setItemName(itemId);
            panel->setItemSprite(itemId);
            panel->setEnabled(true);
        }
        // The worn one comes on top of the counted pieces: 2 counted pieces of the worn item show
        // as 3, and none counted shows as 1.
        panel->updateNum(model::_UserItem::count("item_id = %d", itemId) + (itemId == worn ? 1 : 0));
        // One entry stands for every piece of the item: the quality is chosen in the next window.
        if (platform::Label* quality = panel->getQuality()) quality->setVisible(false);
        if (worn != 0 && itemId == worn) panel->setSelected(true);
        panels_.emplace_back(panel);
    }
    layoutGrid(colNum_, rowNum_, kCellWidth, kCellHeight,
               [panelPath] { return ItemSelectPanel::create(panelPath, 0, 0, true); });
    if (itemName_) {
        char key[64];
        // Category "head" gives the key "equipment.title.head"; a key longer than 63 characters is
        // cut.
        std::snprintf(key, sizeof key, "equipment.title.%s", category_.c_str());
        itemName_->setString(model::_SystemText::get(key));
    }
    finishLayout();
    updateSelectNum();
    // Runs after the panels were enabled above, so those calls cannot undo the lesson's
    // restriction.
    if (EquipmentTutorial::isRunning()) {
        if (cancelButton_) cancelButton_->setEnabled(false);
        for (const auto& panel : panels_)
            if (panel->getItemId() != EquipmentTutorial::kItemId) panel->setEnabled(false);
    }
}

void EquipmentItemSelectWindow::onEvent(event::Event* event) {
    ItemSelectPanel* tapped = ownTappedPanel(event);
    if (!tapped) return;
    // The old selection is cleared first, leaving the tapped panel as the one
    // getSelectPanelFirst() finds. Tapping the panel already selected keeps it and still finishes.
    for (const auto& panel : panels_)
        if (panel.get() != tapped && panel->getSelected()) panel->setSelected(false);
    if (!tapped->getSelected()) tapped->setSelected(true);
    onFinish();
}

ItemSelectPanel* EquipmentItemSelectWindow::getSelectPanelFirst() const {
    for (const auto& panel : panels_)
        if (panel->getSelected()) return panel.get();
    return nullptr;
}

}  // namespace myui
