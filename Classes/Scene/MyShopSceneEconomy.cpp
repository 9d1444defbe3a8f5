/*
 * Answers shop questions by fetching the player's shop record afresh on every call, so nothing is
 * cached here between calls. The time-dependent questions also hand the record the current shop
 * time. Without a record every question is answered with false, and sell item updates are passed
 * straight on to MyShopScene.
 */
#include "Scene/MyShopSceneEconomy.h"

#include "Mapping/Transaction.h"
#include "Model/MyShopSales.h"
#include "Model/_UserShopInfo.h"
#include "Scene/MyShopScene.h"

namespace scene {

MyShopSceneEconomy& MyShopSceneEconomy::shared() {
    static MyShopSceneEconomy economy;
    return economy;
}

bool MyShopSceneEconomy::canCheckSelling() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    return shop && shop->canCheckSelling(model::MyShopSales::now());
}

void MyShopSceneEconomy::updateSellItem(std::int64_t time, int shift) { MyShopScene::updateSellItem(time, shift); }

void MyShopSceneEconomy::updateCheckSellingTime() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    // Without a record nothing is written. The stamp uses the same clock that canCheckSelling and
    // nonCheckSelling pass in.
    if (!shop) return;
    marrowdin::Transaction transaction(model::_UserShopInfo::getConnection());
    shop->check_sell_time = model::MyShopSales::now();
    shop.save();
    transaction.commit();
}

bool MyShopSceneEconomy::canUpgradeShopLevel() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    return shop && shop->canUpgradeShopLevel();
}

bool MyShopSceneEconomy::notEnoughStock() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    return shop && shop->notEnoughStock();
}

bool MyShopSceneEconomy::nonCheckSelling() {
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    return shop && shop->nonCheckSelling(model::MyShopSales::now());
}

}  // namespace scene
