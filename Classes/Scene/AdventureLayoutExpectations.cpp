/*
 * Fills the layout expectation table for three documents: two that bind a member or handler of the
 * adventure scene, and a dialog whose expectations come from a helper shared with other layers'
 * code.
 */
#include "Scene/AdventureLayoutExpectations.h"

#include "Layer/ShellLayoutExpectations.h"
#include "Scene/AdventureScene.h"
#include "UI/AdventurePrepare.h"
#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;

void registerAdventureLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add(AdventureScene::kLayoutPath, "scene::AdventureScene").member("map", "Sprite");
    table.add(AdventureScene::kEquipmentButtonPath, "scene::AdventureScene")
        .member("equipmentButton", "Button")
        .handler("onCharaEquip", HandlerKind::Control);
    layer::expectInfoDialog(table.add(myui::AdventurePrepare::kMagicItemDialogPath, "layer::InfoDialogLayer"), true);
}

}  // namespace scene
