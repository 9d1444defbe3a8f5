#include "Scene/ShopLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;

void registerShopLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add("kivo/alchemy/scene/Shop", "scene::ShopScene").member("baseSprite", "Sprite");
    table.add("kivo/alchemy/parts/SubMenuShop", "scene::ShopScene").handler("onShowBuy", HandlerKind::Control);
    // The buy list: the tab window's members in a frame low enough to leave the shopkeeper's
    // message box room under it on the 320 x 480 design.
    platform::layout::LayoutExpectation& list = table.add("kivo/alchemy/parts/TabWindowShop", "myui::TabWindow");
    list.member("root", "Node").member("scrollBar", "ScrollBar").member("blackLayer", "Node");
    for (const char* button : {"finishButton", "backButton", "cancelButton"}) list.member(button, "Button");
    for (const char* label : {"selectNum", "notFound", "anyText"}) list.member(label, "Label");
    for (const char* handler : {"onSelectTab", "onClose", "onFinish", "onBack"}) list.handler(handler, HandlerKind::Control);
}

}  // namespace scene
