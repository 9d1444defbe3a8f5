#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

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
