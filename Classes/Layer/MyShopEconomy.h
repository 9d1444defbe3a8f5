#pragma once

#include <cstdint>

namespace layer {

/// \brief What the global menu's shop badge asks of the my-shop economy.
///
/// The economy itself (the static sales operations of `scene::MyShopScene` and the indicator tests
/// of `model::_UserShopInfo`) comes with the my-shop work, which installs its implementation with
/// `setShared`. Until then the default does nothing and reports nothing, so the menu shows no
/// shop badge rather than one that is made up.
class MyShopEconomy {
public:
    virtual ~MyShopEconomy() = default;

    /// Sales are due to be run (the last check is long enough ago).
    virtual bool canCheckSelling() { return false; }
    /// Sells what is due up to `time`, shifting the schedule by `shift` seconds.
    virtual void updateSellItem(std::int64_t time, int shift) {
        (void)time;
        (void)shift;
    }
    /// Marks the check time and saves the shop record.
    virtual void updateCheckSellingTime() {}
    virtual bool canUpgradeShopLevel() { return false; }
    virtual bool notEnoughStock() { return false; }
    virtual bool nonCheckSelling() { return false; }

    /// The installed economy (the do-nothing default when none is installed).
    static MyShopEconomy& shared();
    /// Installs `economy` (not owned); null restores the default.
    static void setShared(MyShopEconomy* economy);
};

}  // namespace layer
