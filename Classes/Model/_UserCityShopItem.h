#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_CityShopItem.h"
#include "Model/_Item.h"

namespace model {

/// \brief The player's stock state of one city-shop item (table "User_City_Shop_Item").
class _UserCityShopItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserCityShopItem>, _UserCityShopItem>, public PlayerRecord {
public:
    int city_shop_item_id = 0;
    int city_shop_id = 0;
    int item_id = 0;
    int num = 0;
    int count = 0;
    std::int64_t updated_at = 0;
    int is_new = 0;
    std::int64_t created_at = 0;

    /// The player's row of the city-shop item, or an empty reference.
    static ptr get(int cityShopItemId);
    /// Offers the shop item to the player with its first stock; an empty reference, and nothing
    /// written, when it is offered already.
    static ptr add(const _CityShopItem::ptr& cityShopItem);
    /// The player's rows of one shop, by master shop item id.
    static std::map<int, ptr> getCityShopItems(int cityShopId);
    /// Offers the shop's unlocked items that are new to the player and refills the stock of those
    /// whose hour has turned. Draws from the game's generator in the shop's master order, so the
    /// caller runs it inside a transaction of the player database.
    static void checkAndUpdateItemNums(int cityShopId);
    /// The stock a restock of `shopItem` leaves for one draw `l` of the generator.
    static int restockNum(const _CityShopItem& shopItem, long l);

    _CityShopItem::ptr getCityShopItem() const;
    _Item::ptr getItem() const;
    /// An hour boundary has passed since the row was created, restocked or bought from.
    bool isUpdate() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(city_shop_item_id) & MARROWDIN_NVP(city_shop_id) & MARROWDIN_NVP(item_id)
           & MARROWDIN_NVP(num) & MARROWDIN_NVP(count) & MARROWDIN_NVP(updated_at)
           & MARROWDIN_NVP(is_new) & MARROWDIN_NVP(created_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserCityShopItem>() {
    return "User_City_Shop_Item";
}
