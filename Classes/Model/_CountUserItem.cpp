#include "Model/_CountUserItem.h"

#include "Model/_Item.h"

namespace model {

namespace {

/// True when a filter admits `word`: an empty filter admits everything. An item without a word
/// would otherwise match every filter and show under every tab.
bool admits(const std::string& filter, const std::string& word) {
    if (filter.empty()) return true;
    return !word.empty() && filter.find(word) != std::string::npos;
}

}  // namespace

std::map<int, int> _CountUserItem::countsPerItem(const std::string& table, const std::string& category,
                                                 const std::string& subCategory) {
    std::map<int, int> counts;
    const auto rows = findByQuery("SELECT (rowid) as id, item_id, quality, count(id) as num FROM " + table +
                                  " GROUP BY item_id, quality;");
    const bool filtered = !category.empty() || !subCategory.empty();
    for (const auto& row : rows) {
        if (filtered) {
            _Item::ptr item = _Item::findOne(row->item_id);
            if (!item || !admits(category, item->category) || !admits(subCategory, item->sub_category)) continue;
        }
        counts[row->item_id] += row->num;
    }
    return counts;
}

}  // namespace model
