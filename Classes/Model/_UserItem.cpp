/*
 * Inserts, deletes, finds and counts the player's item pieces, where each piece is its own stored
 * row. Adding pieces also records the item in the acquisition collection, and that record is what
 * lets an item no longer held still be listed with a count of 0. Id lists reach the SQL as
 * comma-separated text, while per-item totals come from a grouped count helper that takes the
 * table name.
 */
#include "Model/_UserItem.h"

#include "Mapping/Condition.h"
#include "Model/_CountUserItem.h"
#include "Model/_CountUserItem2.h"
#include "Model/_UserItemCollection.h"

namespace model {

namespace {

// Ids 4, 7, 9 become "4,7,9". An empty vector gives an empty string, and SQLite accepts the
// resulting `in ()` as matching no row.
template <class Id>
std::string joinIds(const std::vector<Id>& ids) {
    std::string joined;
    for (const Id id : ids) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(id);
    }
    return joined;
}

}  // namespace

_UserItem::list _UserItem::addItems(int itemId, int quality, int n) {
    list added;
    for (int i = 0; i < n; ++i) {
        _UserItem piece;
        piece.user_id = 1;
        piece.item_id = itemId;
        piece.quality = quality;
        piece.created_at = now();
        piece.updated_at = now();
        added.push_back(create(piece));
    }
    // Guarded so that a request for no pieces does not mark the item as acquired.
    if (n > 0) _UserItemCollection::addIgnore(itemId);
    return added;
}

_UserItem::ptr _UserItem::addItem(int itemId, int quality) {
    _UserItemCollection::addIgnore(itemId);
    list added = addItems(itemId, quality, 1);
    // Asking for exactly one piece is what makes front() valid here.
    return added.front();
}

void _UserItem::deleteItems(const std::vector<std::int64_t>& ids) {
    for (const std::int64_t id : ids) {
        ptr piece = findOne("id=%lld", static_cast<long long>(id));
        if (piece) piece.destroy();
    }
}

_UserItem::list _UserItem::getItems(const std::vector<std::int64_t>& ids) {
    return find("id in (%s)", joinIds(ids).c_str());
}

_UserItem::list _UserItem::findHaveItems(const std::string& order, const std::vector<int>& itemIds) {
    return findByOrder(order.c_str(), "item_id in (%s)", joinIds(itemIds).c_str());
}

_UserItem::list _UserItem::findHaveItems(const std::vector<int>& itemIds) {
    return findHaveItems(std::string(), itemIds);
}

int _UserItem::findHaveCount(int itemId, int minQuality) {
    return count("item_id = %d AND %d <= quality", itemId, minQuality);
}

_UserItem::list _UserItem::findSelectable(int itemId, int minQuality,
                                          const std::set<std::int64_t>& chosenElsewhere) {
    list selectable;
    for (ptr& piece : findByOrder("quality", "item_id = %d and %d <= quality", itemId, minQuality)) {
        // The id is tested before the move, which empties only the temporary result list.
        if (chosenElsewhere.count(piece.get_id()) == 0) selectable.push_back(std::move(piece));
    }
    return selectable;
}

std::map<int, int> _UserItem::getItemCounts(const std::string& category, const std::string& subCategory) {
    return _CountUserItem::countsPerItem("user_item", category, subCategory);
}

std::map<int, int> _UserItem::getItemCounts() {
    return getItemCounts(std::string(), std::string());
}

// The collection decides which items appear and the held counts only fill in numbers: with 3 of
// item 5 held and items 5 and 9 collected, the result is 5 to 3 and 9 to 0.
std::map<int, int> _UserItem::getItemCountsOfCollection() {
    const std::map<int, int> held = getItemCounts();
    std::map<int, int> collection;
    const auto rows = _CountUserItem2::findByQuery(
        "SELECT (rowid) as id, item_id, 0 as quality, 0 as num FROM user_item_collection;");
    for (const auto& row : rows) {
        auto it = held.find(row->item_id);
        collection.emplace(row->item_id, it != held.end() ? it->second : 0);
    }
    return collection;
}

// The record is built by a SELECT of constants. Item 42 gets id -100042, so different items get
// different dummy ids, and isDummyId recognises them for ids from 0 up.
_UserItem::ptr _UserItem::dummy(int itemId) {
    const std::string sql = marrowdin::Condition::format(
        "SELECT %lld AS id, 0 AS user_id, %d AS item_id, 0 AS quality, 0 AS created_at, 0 AS updated_at;",
        static_cast<long long>(kDummyIdBase) - itemId, itemId);
    ptr piece = findOneByQuery(sql);
    // No stored row stands behind a dummy: kept in the identity map, a rollback elsewhere would
    // find its row missing and empty the record under the list that shows it.
    if (piece) marrowdin::Registry<_UserItem>::instance().forget(piece.bean());
    return piece;
}

_Item::ptr _UserItem::getItem() const {
    return _Item::findOne(item_id);
}

}  // namespace model
