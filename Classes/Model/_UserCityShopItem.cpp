/*
 * Keeps the player's stock of each city-shop item. checkAndUpdateItemNums compares a shop's master
 * items with the player's rows: unlocked items without a row go through add, and rows that are due
 * get a new amount from restockNum. Changed rows are saved one by one.
 */
#include "Model/_UserCityShopItem.h"

#include <cstdlib>

#include "Util/Util.h"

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

std::map<int, _UserCityShopItem::ptr> _UserCityShopItem::getCityShopItems(int cityShopId) {
    std::map<int, ptr> rows;
    for (const ptr& row : find("city_shop_id = %d", cityShopId)) rows[row->city_shop_item_id] = row;
    return rows;
}

_CityShopItem::ptr _UserCityShopItem::getCityShopItem() const { return _CityShopItem::findOne(city_shop_item_id); }

_Item::ptr _UserCityShopItem::getItem() const { return _Item::findOne(item_id); }

bool _UserCityShopItem::isUpdate() const { return util::Util::checkElapsedNextHour(updated_at); }

int _UserCityShopItem::restockNum(const _CityShopItem& shopItem, long l) {
    // Single precision throughout, multiplied in this order: the rounding is part of the stock
    // the player sees, and 4.656613e-10f is exactly 2^-31.
    const float r = static_cast<float>(l) * static_cast<float>(shopItem.num_random) * 4.656613e-10f;
    // The cast drops the fraction. With next_num 5 and num_random 4, a draw of 2^30 gives 5 + 2 =
    // 7; the largest draw rounds up to 2^31 as a float, so 9 can occur.
    return static_cast<int>(static_cast<float>(shopItem.next_num) + r);
}

void _UserCityShopItem::checkAndUpdateItemNums(int cityShopId) {
    const _CityShopItem::list shopItems = _CityShopItem::find("city_shop_id=%d", cityShopId);
    std::map<int, ptr> rows = getCityShopItems(cityShopId);
    for (const _CityShopItem::ptr& shopItem : shopItems) {
        auto found = rows.find(shopItem->id);
        if (found == rows.end()) {
            // A locked item gets no row here, and a new one keeps its first stock for this pass.
            if (shopItem->lock == 0) add(shopItem);
            continue;
        }
        ptr row = found->second;
        // A next_num of 0 means the item is never restocked here, whatever its num_random.
        if (!row->isUpdate() || shopItem->next_num == 0) continue;
        // The first stock is left alone until the player has bought from it.
        if (row->count == 0 && row->num == shopItem->first_num) continue;
        // Drawn only for rows that are restocked; drawing for skipped ones too would shift the
        // random sequence for later items.
        row->num = restockNum(*shopItem, lrand48());
        // Once above 0, the first-stock exception no longer applies, even if a restock happens to
        // equal first_num.
        row->count += 1;
        row->updated_at = now();
        row.save();
    }
}

}  // namespace model
