/*
 * Declares, for each of the six reward layouts, which members and which handler the dialog binds
 * and of what type. The list is the same for all six, although a given window fills only some of
 * the members.
 */
#include "UI/RewardLayoutExpectations.h"

#include <string>

#include "platform/layout/LayoutExpectations.h"

namespace myui {

void registerRewardLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    for (const char* name : {"GetDialogItem", "GetDialogMoney", "GetDialogMagicItem", "GetDialogCompanion",
                             "GetDialogShopItemExt", "GetDialogRelease"}) {
        // The path must equal what RewardDialog builds from layoutFor(), so a new layout there
        // needs its name in this list.
        platform::layout::LayoutExpectation& dialog =
            table.add(std::string("kivo/alchemy/dialog/") + name, "myui::RewardDialog");
        dialog.member("button", "ControlButtonCustom").member("icon", "Sprite").member("name", "Label");
        dialog.member("anyText", "Label").member("anyText2", "Label");
        dialog.member("num", "Label").member("quality", "Label").member("newIcon", "Sprite");
        dialog.handler("onSelectItem", HandlerKind::Control);
    }
}

}  // namespace myui
