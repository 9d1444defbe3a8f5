#include "Scene/ShopLayoutExpectations.h"

#include "platform/layout/LayoutExpectations.h"

namespace scene {

using platform::layout::HandlerKind;

void registerShopLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add("kivo/alchemy/scene/Shop", "scene::ShopScene").member("baseSprite", "Sprite");
    table.add("kivo/alchemy/parts/SubMenuShop", "scene::ShopScene").handler("onShowBuy", HandlerKind::Control);
}

}  // namespace scene
