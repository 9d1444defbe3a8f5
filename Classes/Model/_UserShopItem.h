#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Item.h"
#include "Model/_UserItem.h"

namespace model {

/// \brief One unit on display in the player's shop (table "user_shop_item").
class _UserShopItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserShopItem>, _UserShopItem>, public PlayerRecord {
public:
    int user_item_id = 0;
    int user_id = 0;
    int item_id = 0;
    int quality = 0;
    int is_sold = 0;
    int price = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Moves nothing itself: one stock row per inventory piece, written in one statement (none
    /// when `pieces` is empty). The caller deletes the pieces in the same transaction.
    static void add(const _UserItem::list& pieces);
    static void remove(const list& rows);
    /// Marks up to `n` unsold units of the item sold, the longest stocked first.
    static void updateSoldItems(int itemId, std::int64_t n);
    /// Marks every unsold unit of these items sold.
    static void sellAll(const std::vector<int>& itemIds);
    struct Units {
        int stocked = 0;  ///< sold-but-uncollected ones included
        int unsold = 0;
    };
    /// Units per item that has any, counted in one pass.
    static std::map<int, Units> unitCounts();
    /// Records of stock rows still held read their stored values again (rows gone become deleted),
    /// after a statement changed the rows directly.
    static void refreshLoaded();
    /// At least `n` unsold units of the item.
    static bool enoughItems(int itemId, int n);
    /// Stock rows of the item, sold ones included, counted no further than `limit`.
    static int countUpTo(int itemId, int limit);
    static bool haveSoldItems();
    static list getSoldItems();
    /// Units per item over all qualities, sold-but-uncollected ones included. A non-empty filter
    /// admits an item whose category (sub-category) occurs in the filter text.
    static std::map<int, int> getItemCounts(const std::string& category, const std::string& subCategory);
    static std::map<int, int> getItemCounts();

    _Item::ptr getItem() const { return _Item::findOne(item_id); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_item_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id)
           & MARROWDIN_NVP(quality) & MARROWDIN_NVP(is_sold) & MARROWDIN_NVP(price)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserShopItem>() {
    return "user_shop_item";
}
