/*
 * Registers what the item selection windows and their panels bind from their layout documents. Two
 * helpers hold the names shared by the windows and by the panels, and the public function calls
 * them once per document with its path and owner.
 */
#include "UI/ItemSelectLayoutExpectations.h"

#include "UI/AnyItemSelectPanel.h"
#include "UI/ItemSelectGridOptions.h"
#include "UI/ItemSelectPanel.h"
#include "UI/SameItemSelectWindow.h"
#include "platform/layout/LayoutExpectations.h"

namespace myui {

namespace {

// Returns the new entry so that a caller can chain on what only its own document has.
platform::layout::LayoutExpectation& addWindow(platform::layout::LayoutExpectations& table, const char* path,
                                               const char* owner) {
    using platform::layout::HandlerKind;
    return table.add(path, owner)
        .member("okButton", "Button")
        .member("cancelButton", "Button")
        .member("itemPanel", "ScrollView")
        .member("scrollBar", "ScrollBar")
        .member("itemName", "Label")
        .member("selectNum", "Label")
        .handler("onFinish", HandlerKind::Control)
        .handler("onCancel", HandlerKind::Control)
        .handler("onClearSelect", HandlerKind::Control);
}

// Returns nothing, as both panel documents bind exactly the same names.
void addPanel(platform::layout::LayoutExpectations& table, const char* path, const char* owner) {
    table.add(path, owner)
        .member("button", "ControlButtonCustom")
        .member("selectIcon", "Sprite")
        .member("icon", "Sprite")
        .member("quality", "Label")
        .member("name", "Label")
        .member("anyText", "Label")
        .member("num", "Label")
        .handler("onTap", platform::layout::HandlerKind::Control);
}

}  // namespace

void registerItemSelectLayoutExpectations(platform::layout::LayoutExpectations& table) {
    // This window adds onAutoSelect to the shared handlers; the multi-item window below does
    // without it.
    addWindow(table, SameItemSelectWindow::kLayoutPath, "myui::SameItemSelectWindow")
        .handler("onAutoSelect", platform::layout::HandlerKind::Control);
    addWindow(table, ItemSelectGridOptions::kDefaultWindowFileName, "myui::MultiItemSelectWindow");
    addPanel(table, ItemSelectPanel::kDefaultPath, "myui::ItemSelectPanel");
    // A second document for the same owner class: only the path differs from the entry before.
    addPanel(table, AnyItemSelectPanel::kDefaultPath, "myui::ItemSelectPanel");
}

}  // namespace myui
