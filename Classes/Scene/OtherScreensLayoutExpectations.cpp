/*
 * Fills the expectation table for the item book, the item details, the other menu and the web page
 * layers, naming for each document the class that binds it. Entries without a member or handler
 * record only that class.
 */
#include "Scene/OtherScreensLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;
using platform::layout::LayoutExpectation;

void registerOtherScreensLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add("kivo/alchemy/scene/Book", "scene::BookScene");
    table.add("kivo/alchemy/parts/SubMenuBook", "scene::BookScene").handler("onItemBook", HandlerKind::Control);

    // Must stay a reference: the calls below extend the table's own entry, and a copy would leave
    // it without them.
    LayoutExpectation& detail = table.add("kivo/alchemy/dialog/ItemDetailDialog", "layer::ItemDetailDialog");
    for (const char* label : {"name", "price", "info", "area"}) detail.member(label, "Label");
    detail.member("icon", "Sprite").member("priceNode", "Node").member("touchGuard", "Button");
    detail.member("okButton", "Button").handler("onOk", HandlerKind::Control);

    LayoutExpectation& etc = table.add("kivo/alchemy/scene/Etc", "scene::EtcScene");
    for (const char* handler : {"onProfile", "onInfo", "onPresent", "onHelp", "onCredit", "onInvite", "onAd"})
        etc.handler(handler, HandlerKind::Control);
    table.add("kivo/alchemy/parts/SubMenuOther", "scene::EtcScene");

    // Two documents serve the same class. Both need onClose, but only the page document carries
    // the title and address labels.
    table.add("kivo/alchemy/parts/BasicWebViewUI", "layer::BasicWebView").handler("onClose", HandlerKind::Control);
    table.add("kivo/alchemy/parts/BasicWebViewPage", "layer::BasicWebView")
        .member("title", "Label")
        .member("address", "Label")
        .handler("onClose", HandlerKind::Control);
}

}  // namespace scene
