/*
 * Shows a grid of panels that were handed in beforehand and reports which one is selected. The
 * panels have to be added before setup() runs, because setup() copies them once into the displayed
 * list, behind an optional blank panel. Taps on the window's own panels go through the inherited
 * list handling, and finishing detaches the window.
 */
#include "UI/AnyItemSelectWindow.h"

#include "Model/_SystemText.h"

namespace myui {

AnyItemSelectWindow* AnyItemSelectWindow::create() {
    auto* window = new AnyItemSelectWindow();
    window->autorelease();
    return window;
}

void AnyItemSelectWindow::setup() {
    if (!loadWindowLayout(windowFileName_.c_str())) return;
    panels_.clear();
    const char* panelPath = panelFileName_.c_str();
    if (useBlankPanel_) {
        AnyItemSelectPanel* blank = AnyItemSelectPanel::create(panelPath, 0, 0);
        blank->setNameText(model::_SystemText::get("compound_item.none"));
        blank->setEnabled(true);
        blankPanel_ = blank;
        panels_.emplace_back(blank);
    }
    for (const auto& panel : anyItems_)
        if (panel) panels_.emplace_back(panel.get());
    // Taken before the grid is laid out, so the blank panel counts: the blank plus three added
    // panels gives 4.
    haveItemNum_ = static_cast<int>(panels_.size());
    if (itemName_) itemName_->setString(title_);
    layoutGrid(colNum_, rowNum_, kCellWidth, kCellHeight, [panelPath] {
        AnyItemSelectPanel* filler = AnyItemSelectPanel::create(panelPath, 0, 0);
        filler->setEnabled(false);
        return filler;
    });
    finishLayout();
    updateSelectNum();
}

void AnyItemSelectWindow::onEvent(event::Event* event) {
    if (ItemSelectPanel* tapped = ownTappedPanel(event)) applyListTap(tapped, oneSelect_);
}

void AnyItemSelectWindow::onFinish() {
    // The parent may hold the last reference, so without this one removeFromParent() could destroy
    // the window inside its own method.
    platform::RefPtr<AnyItemSelectWindow> keep(this);
    ItemSelectWindowBase::onFinish();
    removeFromParent();
}

ItemSelectPanel* AnyItemSelectWindow::getSelectPanelFirst() const {
    for (const auto& panel : panels_)
        if (panel->getSelected()) return panel.get();
    return nullptr;
}

}  // namespace myui
