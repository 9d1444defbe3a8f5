/*
 * Records which members and handlers the shop's layout documents are expected to offer to the
 * classes that bind them. Each entry pairs a document path with a class name and then lists names
 * by kind. The sub menu names repeat the strings that MyShopScene compares in onAssignMember and
 * onResolveMenuItemHandler, so both places must change together.
 */
#include "Scene/MyShopLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;
using platform::layout::LayoutExpectation;

void registerMyShopLayoutExpectations(platform::layout::LayoutExpectations& table) {
    LayoutExpectation& menu = table.add("kivo/alchemy/parts/SubMenuMyShop", "scene::MyShopScene");
    // Six buttons but five handlers: "setupShop" is bound as a member and has no handler name of
    // its own.
    for (const char* button : {"addStockButton", "sellInfoButton", "levelupButton", "setupShop", "setupItem", "call"})
        menu.member(button, "Button");
    for (const char* handler : {"onSetupItem", "onCall", "onSellInfo", "onAddStock", "onLevelup"})
        menu.handler(handler, HandlerKind::Control);

    LayoutExpectation& report = table.add("kivo/alchemy/dialog/ShopSellInfoDialog", "myui::ShopSellInfoDialog");
    for (const char* label : {"shopLevel", "totalPrice", "totalVisitor", "totalNum", "prevPrice", "prevVisitor",
                              "prevNum", "nextVisitor", "nextNum", "reputation"})
        report.member(label, "Label");
    report.member("okButton", "Button").handler("onOk", HandlerKind::Control);

    LayoutExpectation& call = table.add("kivo/alchemy/dialog/MagicItemInfoDialog", "layer::InfoDialogLayer");
    call.member("title", "Label").member("body", "Label").member("okButton", "Button").member("cancelButton", "Button");
    call.handler("onOk", HandlerKind::Control).handler("onCancel", HandlerKind::Control);
}

}  // namespace scene
