#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief The player's shop: level, sales figures and selling clock (table "user_shop_info").
class _UserShopInfo : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserShopInfo>, _UserShopInfo>, public PlayerRecord {
public:
    int user_id = 0;
    int shop_level = 0;
    std::int64_t check_sell_time = 0;
    int enough_stock_item = 0;
    int prev_sell_num = 0;
    std::int64_t prev_sell_time = 0;
    int prev_sell_price = 0;
    int total_price = 0;
    int total_num = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    int total_visitor = 0;
    int prev_visitor = 0;

    /// The player's shop row.
    static ptr get();
    /// Creates the shop row on the first start.
    static void checkAndCreate();

    /// Seconds between two sales updates the global menu runs.
    static constexpr std::int64_t kCheckInterval = 180;
    /// Unattended for longer than this, the shop asks for a look at its report.
    static constexpr std::int64_t kUnattended = 86400;

    // The indicator tests read the stored row at `now`. A stamp in the future (the clock was set
    // back) counts as now, so a wrong clock cannot silence the shop until it catches up.
    bool canCheckSelling(std::int64_t now) const;
    bool nonCheckSelling(std::int64_t now) const;
    bool notEnoughStock() const { return enough_stock_item == 0; }
    /// True when the totals qualify for a level above the current one.
    bool canUpgradeShopLevel() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(shop_level) & MARROWDIN_NVP(check_sell_time)
           & MARROWDIN_NVP(enough_stock_item) & MARROWDIN_NVP(prev_sell_num) & MARROWDIN_NVP(prev_sell_time)
           & MARROWDIN_NVP(prev_sell_price) & MARROWDIN_NVP(total_price) & MARROWDIN_NVP(total_num)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at) & MARROWDIN_NVP(total_visitor)
           & MARROWDIN_NVP(prev_visitor);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserShopInfo>() {
    return "user_shop_info";
}
