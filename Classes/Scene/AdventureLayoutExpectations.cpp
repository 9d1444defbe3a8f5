#include "Scene/AdventureLayoutExpectations.h"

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
    table.add(myui::AdventurePrepare::kMagicItemDialogPath, "layer::InfoDialogLayer")
        .member("title", "Label")
        .member("body", "Label")
        .member("cancelButton", "Button")
        .member("okButton", "Button")
        .handler("onOk", HandlerKind::Control)
        .handler("onCancel", HandlerKind::Control);
}

}  // namespace scene
