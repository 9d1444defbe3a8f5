#include "Model/_UserShopInfo.h"

#include "Model/_User.h"

namespace model {

_UserShopInfo::ptr _UserShopInfo::get() { return findOne(); }

void _UserShopInfo::checkAndCreate() {
    if (get()) return;
    const std::int64_t time = now();
    _UserShopInfo shop;
    _User::ptr user = _User::get();
    shop.user_id = user ? static_cast<int>(user.get_id()) : 0;
    shop.shop_level = 1;
    shop.enough_stock_item = 1;
    shop.check_sell_time = time;
    shop.prev_sell_time = time;
    shop.created_at = time;
    shop.updated_at = time;
    create(shop);
}

}  // namespace model
