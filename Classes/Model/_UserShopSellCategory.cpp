/*
 * Inserts a sales row stamped with one time for both dates, and reads the table back as a lookup
 * by category and sub-category.
 */
#include "Model/_UserShopSellCategory.h"

namespace model {

_UserShopSellCategory::ptr _UserShopSellCategory::add(const std::string& category, const std::string& subCategory,
                                                      int num, std::int64_t time) {
    _UserShopSellCategory row;
    row.user_id = 1;
    row.category = category;
    row.sub_category = subCategory;
    row.num = num;
    row.created_at = time;
    row.updated_at = time;
    return create(row);
}

_UserShopSellCategory::Index _UserShopSellCategory::getAll() {
    Index index;
    // Of two rows with the same category pair, the one visited later replaces the earlier.
    for (ptr& row : findByOrder("id", "0 < id")) index[row->category][row->sub_category] = row;
    return index;
}

}  // namespace model
