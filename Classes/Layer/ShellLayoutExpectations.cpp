/*
 * Declares which named nodes and tap handlers the shell's layouts must offer, with the kind of
 * each. Entries are keyed by the layout path that the layer class itself uses, so a changed path
 * follows by itself, while the names are plain strings that must be kept in step with the bindings
 * by hand.
 */
#include "Layer/ShellLayoutExpectations.h"

#include "Layer/Badge.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "platform/layout/LayoutExpectations.h"

namespace layer {

void registerShellLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;

    auto& header = table.add(HeaderLayer::kPath, "layer::HeaderLayer");
    for (const char* label : {"name", "level", "alchemyLevel", "money", "item", "expText", "alchemyExpText",
                              "powerText", "powerTimeText"})
        header.member(label, "Label");
    for (const char* bar : {"expBar", "alchemyExpBar", "powerBar"}) header.member(bar, "Sprite");

    auto& menu = table.add(GlobalMenuLayer::kPath, "layer::GlobalMenuLayer");
    for (const char* button : {"city", "adventure", "alchemy", "myShop", "book", "etc"}) menu.member(button, "Button");
    for (const char* handler : {"onTapCity", "onTapAdventure", "onTapAlchemy", "onTapMyShop", "onTapBook", "onTapEtc"})
        menu.handler(handler, HandlerKind::Control);

    table.add(Badge::kPath, "layer::Badge").member("num", "Label");

    // One class serves two documents. The default one needs the cancel button and its handler,
    // while the single-button one is registered without them.
    expectInfoDialog(table.add(InfoDialogLayer::kDefaultPath, "layer::InfoDialogLayer"), true);
    expectInfoDialog(table.add(InfoDialogLayer::kSinglePath, "layer::InfoDialogLayer"), false);
}

void expectInfoDialog(platform::layout::LayoutExpectation& dialog, bool withCancel) {
    using platform::layout::HandlerKind;
    dialog.member("title", "Label").member("body", "Label").member("okButton", "Button");
    dialog.handler("onOk", HandlerKind::Control);
    // Button and handler are expected together, so a layout with just one of them does not meet
    // the two-button form.
    if (withCancel) dialog.member("cancelButton", "Button").handler("onCancel", HandlerKind::Control);
}

}  // namespace layer
