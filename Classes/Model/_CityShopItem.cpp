/*
 * Follows the row's item_id and city_shop_id to their master records, with a fresh findOne per
 * call.
 */
#include "Model/_CityShopItem.h"

#include "Model/_CityShop.h"
#include "Model/_Item.h"

namespace model {

marrowdin::bean_ptr<_Item> _CityShopItem::getItem() const { return _Item::findOne(item_id); }

marrowdin::bean_ptr<_CityShop> _CityShopItem::getCityShop() const { return _CityShop::findOne(city_shop_id); }

}  // namespace model
