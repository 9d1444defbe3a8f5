/*
 * Tracks which item kinds are on display and when each next sells. The stored sale time drives the
 * query for due rows.
 */
#include "Model/_UserShopItemCategory.h"

#include "Model/_CountItem.h"

namespace model {

_UserShopItemCategory::ptr _UserShopItemCategory::add(int itemId, std::int64_t time) {
    _Item::ptr item = _Item::findOne(itemId);
    _UserShopItemCategory row;
    row.user_id = 1;
    row.item_id = itemId;
    // With time 1000 and sell_time 60 the row is due from 1060 on. An item missing from the master
    // data is due immediately.
    row.next_sell_time = time + (item ? item->sell_time : 0);
    row.created_at = time;
    row.updated_at = time;
    return create(row);
}

_UserShopItemCategory::ptr _UserShopItemCategory::get(int itemId) { return findOne("item_id = %d", itemId); }

_UserShopItemCategory::list _UserShopItemCategory::getSellingItems(std::int64_t time) {
    return findByOrder("id", "next_sell_time <= %lld", static_cast<long long>(time));
}

_UserShopItemCategory::list _UserShopItemCategory::getAllInOrder() { return findByOrder("id", "0 < id"); }

// The query renames its columns to fit the generic count record, so object_id holds the item id
// here.
std::map<int, int> _UserShopItemCategory::getCurrentSellingItemIds() {
    std::map<int, int> ids;
    const auto rows = _CountItem::findByQuery(
        "SELECT (rowid) as id, item_id as object_id, count(id) as num FROM user_shop_item_category GROUP BY item_id;");
    for (const auto& row : rows) ids[row->object_id] += row->num;
    return ids;
}

}  // namespace model
