#include "Model/_UserShopItem.h"

#include "Mapping/Condition.h"
#include "Mapping/SQLiteSelect.h"
#include "Model/_CountUserItem.h"

namespace model {

void _UserShopItem::add(const _UserItem::list& pieces) {
    if (pieces.empty()) return;
    const long long time = static_cast<long long>(now());
    std::string sql =
        "INSERT INTO user_shop_item (user_item_id, user_id, item_id, quality, is_sold, price, created_at, updated_at) "
        "VALUES ";
    bool first = true;
    for (const _UserItem::ptr& piece : pieces) {
        if (!first) sql += ",";
        first = false;
        sql += marrowdin::Condition::format("(%lld, %d, %d, %d, 0, 0, %lld, %lld)",
                                            static_cast<long long>(piece.get_id()), piece->user_id, piece->item_id,
                                            piece->quality, time, time);
    }
    sql += ";";
    getConnection().dbExecQuery(sql);
}

void _UserShopItem::remove(const list& rows) {
    for (ptr row : rows) {
        if (row) row.destroy();
    }
}

void _UserShopItem::updateSoldItems(int itemId, std::int64_t n) {
    if (n <= 0) return;
    // Ties in the stocking time go in stocking order, so the same units sell on every run.
    getConnection().runStatement(
        "UPDATE user_shop_item SET is_sold = 1 WHERE id IN (SELECT id FROM user_shop_item WHERE item_id = ? AND "
        "is_sold = 0 ORDER BY updated_at, id LIMIT ?);",
        marrowdin::SqlValues{marrowdin::SqlValue{static_cast<std::int64_t>(itemId)}, marrowdin::SqlValue{n}});
    refreshLoaded();
}

void _UserShopItem::sellAll(const std::vector<int>& itemIds) {
    if (itemIds.empty()) return;
    // One pass over the stock for every kind instead of one per kind, without the ordering a
    // partial sale needs.
    std::string sql = "UPDATE user_shop_item SET is_sold = 1 WHERE is_sold = 0 AND item_id IN (";
    marrowdin::SqlValues ids;
    ids.reserve(itemIds.size());
    for (int itemId : itemIds) {
        sql += ids.empty() ? "?" : ",?";
        ids.emplace_back(static_cast<std::int64_t>(itemId));
    }
    sql += ");";
    getConnection().runStatement(sql, ids);
    refreshLoaded();
}

std::map<int, _UserShopItem::Units> _UserShopItem::unitCounts() {
    std::map<int, Units> counts;
    marrowdin::SQLiteSelect select(
        getConnection(), "SELECT item_id, count(*), sum(is_sold = 0) FROM user_shop_item GROUP BY item_id;");
    while (select.step()) counts[select.get_int(0)] = Units{select.get_int(1), select.get_int(2)};
    return counts;
}

void _UserShopItem::refreshLoaded() {
    // The statements above change rows behind their records: records still held must not keep
    // (and could save back) the unsold state. Nothing is read when none are held.
    marrowdin::Registry<_UserShopItem>::instance().reload(getConnection());
}

bool _UserShopItem::enoughItems(int itemId, int n) { return count("item_id = %d AND is_sold = 0", itemId) >= n; }

int _UserShopItem::countUpTo(int itemId, int limit) {
    return getConnection().countRows(marrowdin::Condition::format(
        "SELECT count(*) FROM (SELECT 1 FROM user_shop_item WHERE item_id = %d LIMIT %d);", itemId, limit));
}

bool _UserShopItem::haveSoldItems() { return count("is_sold = 1") > 0; }

_UserShopItem::list _UserShopItem::getSoldItems() { return findByOrder("id", "is_sold = 1"); }

std::map<int, int> _UserShopItem::getItemCounts(const std::string& category, const std::string& subCategory) {
    return _CountUserItem::countsPerItem("user_shop_item", category, subCategory);
}

std::map<int, int> _UserShopItem::getItemCounts() { return getItemCounts(std::string(), std::string()); }

}  // namespace model
