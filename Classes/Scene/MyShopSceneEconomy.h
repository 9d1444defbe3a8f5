#pragma once

#include <cstdint>

#include "Layer/MyShopEconomy.h"

namespace scene {

/// \brief The shop economy as the global menu's shop badge asks for it.
class MyShopSceneEconomy : public layer::MyShopEconomy {
public:
    /// The one instance the game installs at start-up.
    static MyShopSceneEconomy& shared();

    bool canCheckSelling() override;
    void updateSellItem(std::int64_t time, int shift) override;
    void updateCheckSellingTime() override;
    bool canUpgradeShopLevel() override;
    bool notEnoughStock() override;
    bool nonCheckSelling() override;
};

}  // namespace scene
