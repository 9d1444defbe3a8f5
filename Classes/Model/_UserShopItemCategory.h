#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Item.h"

namespace model {

/// \brief An item kind on display in the player's shop and its next sale (table "user_shop_item_category").
class _UserShopItemCategory : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserShopItemCategory>, _UserShopItemCategory>, public PlayerRecord {
public:
    int user_id = 0;
    int item_id = 0;
    std::int64_t next_sell_time = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Puts the item on display; its first unit sells one `sell_time` after `time`.
    static ptr add(int itemId, std::int64_t time);
    static ptr get(int itemId);
    /// Display rows due at `time`, in row order.
    static list getSellingItems(std::int64_t time);
    /// Display rows in row order.
    static list getAllInOrder();
    /// Item id to its number of display rows.
    static std::map<int, int> getCurrentSellingItemIds();

    _Item::ptr getItem() const { return _Item::findOne(item_id); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(next_sell_time)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserShopItemCategory>() {
    return "user_shop_item_category";
}
