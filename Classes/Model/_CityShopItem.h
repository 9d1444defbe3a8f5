#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

class _CityShop;
class _Item;

/// \brief An item a city shop sells, with its stock rules (table "City_Shop_Item").
class _CityShopItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_CityShopItem>, _CityShopItem>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int city_shop_id = 0;
    int item_id = 0;
    int price = 0;
    int first_num = 0;
    int next_num = 0;
    int num_random = 0;
    int quality = 0;
    int lock = 0;

    /// The master item and the shop named by the row (empty references when missing).
    marrowdin::bean_ptr<_Item> getItem() const;
    marrowdin::bean_ptr<_CityShop> getCityShop() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(city_shop_id) & MARROWDIN_NVP(item_id)
           & MARROWDIN_NVP(price) & MARROWDIN_NVP(first_num) & MARROWDIN_NVP(next_num)
           & MARROWDIN_NVP(num_random) & MARROWDIN_NVP(quality) & MARROWDIN_NVP(lock);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_CityShopItem>() {
    return "City_Shop_Item";
}
