/*
 * Describes one sales row: its fields with their starting values, the visitor method that lists
 * them for the mapping layer, and the table name that ties the class to its rows.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief Sales figures of the player's shop per category (table "user_shop_sell_category").
class _UserShopSellCategory : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserShopSellCategory>, _UserShopSellCategory>, public PlayerRecord {
public:
    int user_id = 0;
    std::string category;
    std::string sub_category;
    int num = 0;
    int price = 0;
    int visitor = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Rows by category, then sub-category.
    using Index = std::map<std::string, std::map<std::string, ptr>>;

    static ptr add(const std::string& category, const std::string& subCategory, int num, std::int64_t time);
    static Index getAll();

    template <class V>
    void hibernate(V& v) {
        // A new field has to join this chain as well, or the visitor never sees it.
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(category) & MARROWDIN_NVP(sub_category)
           & MARROWDIN_NVP(num) & MARROWDIN_NVP(price) & MARROWDIN_NVP(visitor)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

// The specialisation stands in the header so that it is declared before use; inline lets several
// sources include it.
template <>
inline const char* marrowdin::Database::getClassName<model::_UserShopSellCategory>() {
    return "user_shop_sell_category";
}
