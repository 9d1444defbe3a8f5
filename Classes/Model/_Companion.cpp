/*
 * Tests an item against a companion's collecting filter, category before sub-category, so an empty
 * category accepts without reading the sub-category.
 */
#include "Model/_Companion.h"

#include "Model/_Item.h"

namespace model {

bool _Companion::compareType(const _Item& item) const {
    if (collect_category.empty()) return true;
    if (item.category != collect_category) return false;
    if (collect_sub_category.empty()) return true;
    return collect_sub_category.find(item.sub_category) != std::string::npos;
}

}  // namespace model
