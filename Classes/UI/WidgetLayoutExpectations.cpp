/*
 * Lists, for each widget layout, the member names with their node types and the control handlers
 * that the widget's class binds. Each entry pairs a document path with a class name. The names are
 * plain strings that must equal those the class compares while loading, so a renamed member has to
 * be changed in both places.
 */
#include "UI/WidgetLayoutExpectations.h"

#include <string>

#include "platform/layout/LayoutExpectations.h"

namespace myui {

namespace {

using platform::layout::HandlerKind;
using platform::layout::LayoutExpectation;

constexpr const char* kParts = "kivo/alchemy/parts/";

// The part shared by the entry classes, with the names that TapItemBase::onAssignMember() and
// onResolveControlHandler() test.
void tapItemBase(LayoutExpectation& e) {
    e.member("button", "Button").member("icon", "Sprite").member("name", "Label");
    e.member("anyText", "Label").member("anyText2", "Label");
    e.handler("onSelectItem", HandlerKind::Control);
}

}  // namespace

void registerWidgetLayoutExpectations(platform::layout::LayoutExpectations& table) {
    for (const char* name :
         {"TabWindow", "TabWindowSingle", "TabWindowSingleRecipe", "TabWindowMyShopSetItem"}) {
        // The path is the common folder plus the name, for example "kivo/alchemy/parts/TabWindow".
        // The four variants share one class and therefore one set of names.
        LayoutExpectation& window = table.add(std::string(kParts) + name, "myui::TabWindow");
        window.member("root", "Node").member("scrollBar", "ScrollBar").member("blackLayer", "Node");
        for (const char* button : {"finishButton", "backButton", "cancelButton"})
            window.member(button, "Button");
        for (const char* label : {"selectNum", "notFound", "anyText"}) window.member(label, "Label");
        for (const char* handler : {"onSelectTab", "onClose", "onFinish", "onBack"})
            window.handler(handler, HandlerKind::Control);
    }

    table.add(std::string(kParts) + "ScrollBar", "myui::ScrollBar")
        .member("backgroundSprite", "NineSliceSprite")
        .member("barSprite", "ControlButtonCustom")
        .handler("onButtonEvent", HandlerKind::Control);

    // TapItemShop and TapItemMyShopAddStock come up again in the next loop, which adds their price
    // label.
    for (const char* name :
         {"TapItemCommon", "TapItemAlchemy", "TapItemAlchemyMaterial", "TapItemShop", "TapItemBook",
          "TapItemMissionItem", "TapItemMissionTutorial", "TapItemMissionOther", "TapItemMyShopAddStock"}) {
        LayoutExpectation& item = table.add(std::string(kParts) + name, "myui::TapItem");
        tapItemBase(item);
        item.member("num", "Label").member("quality", "Label").member("newIcon", "Sprite");
    }
    // Only the lists that sell show a price.
    for (const char* name : {"TapItemShop", "TapItemMyShopAddStock"})
        table.add(std::string(kParts) + name, "myui::TapItem").member("price", "Label");
    // This layout uses the base class, which binds no count, quality or new icon.
    tapItemBase(table.add(std::string(kParts) + "TapItemArea", "myui::TapItemBase"));

    LayoutExpectation& toggle = table.add(std::string(kParts) + "TapItemCompanion", "myui::TapItemToggle");
    // TapItemToggle hands names it does not know to its base, so the base names are expected here
    // too.
    tapItemBase(toggle);
    toggle.member("toggleIcon", "Sprite").member("price", "Label").member("priceLabel", "Label");
    toggle.member("levelText", "Label");

    LayoutExpectation& pad = table.add(std::string(kParts) + "NumPad", "myui::NumPad");
    pad.member("display", "Label").member("title", "Label").member("maxNum", "Label");
    // The number pad's buttons are listed by handler only, not as members.
    for (const char* handler : {"onTap", "onDelete", "onFinish", "onCancel"})
        pad.handler(handler, HandlerKind::Control);
}

}  // namespace myui
