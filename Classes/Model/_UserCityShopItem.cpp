#include "Model/_UserCityShopItem.h"

namespace model {

_UserCityShopItem::ptr _UserCityShopItem::get(int cityShopItemId) {
    return findOne("city_shop_item_id = %d", cityShopItemId);
}

_UserCityShopItem::ptr _UserCityShopItem::add(const _CityShopItem::ptr& cityShopItem) {
    if (!cityShopItem || get(cityShopItem->id)) return ptr();
    _UserCityShopItem created;
    created.city_shop_id = cityShopItem->city_shop_id;
    created.city_shop_item_id = cityShopItem->id;
    created.item_id = cityShopItem->item_id;
    created.num = cityShopItem->first_num;
    created.count = 0;
    created.is_new = 1;
    created.created_at = now();
    created.updated_at = created.created_at;
    return create(created);
}

}  // namespace model
