/*
 * Creates the single shop row and answers the timing and level questions behind the shop's
 * indicators.
 */
#include "Model/_UserShopInfo.h"

#include "Model/_ShopLevel.h"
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

// The limit itself is not yet due: 180 seconds after the last check gives false, 181 gives true.
bool _UserShopInfo::canCheckSelling(std::int64_t time) const {
    // A future stamp is due at once; the update then stores the real time.
    if (check_sell_time > time) return true;
    return time - check_sell_time > kCheckInterval;
}

// A future stamp is cut to `time`, giving 0 elapsed seconds and so false.
bool _UserShopInfo::nonCheckSelling(std::int64_t time) const {
    const std::int64_t last = prev_sell_time > time ? time : prev_sell_time;
    return time - last > kUnattended;
}

bool _UserShopInfo::canUpgradeShopLevel() const {
    _ShopLevel::ptr reachable = _ShopLevel::findCurrentLevel(total_num, total_visitor);
    // No reachable level means no upgrade.
    return reachable && shop_level < reachable->level;
}

}  // namespace model
