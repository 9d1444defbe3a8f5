/*
 * Records what the city screen's document and the mission dialog's document must hold, one table
 * entry for each.
 */
#include "Scene/CityLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

void registerCityLayoutExpectations(platform::layout::LayoutExpectations& table) {
    using platform::layout::HandlerKind;
    // CityScene::onAssignMember takes this member as a ControlButton, so the name and class here
    // have to agree with it.
    table.add("kivo/alchemy/scene/City", "scene::CityScene").member("map", "Button");
    // orderRoot and rewardRoot are listed without a class, so only their names are given.
    table.add("kivo/alchemy/dialog/MissionInfoDialog", "layer::MissionInfoDialog")
        .member("title", "Label")
        .member("body", "Label")
        .member("okButton", "Button")
        .member("cancelButton", "Button")
        .member("name", "Label")
        .member("chara", "Sprite")
        .member("orderRoot")
        .member("rewardRoot")
        .member("status", "Label")
        .member("clearItemBase", "Button")
        .member("touchGuard", "Button")
        .handler("onOk", HandlerKind::Control)
        .handler("onCancel", HandlerKind::Control)
        .handler("onTapClear", HandlerKind::Control)
        .handler("onFinishClearAnimation", HandlerKind::CallFunc)
        .sequence("ClearAnimation");
}

}  // namespace scene
