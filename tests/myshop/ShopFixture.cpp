/*
 * Gives each shop test the same starting point, then offers helpers that fill and read the shop
 * through the game's own models. Set-up starts the stage, fixes the clock, empties the player's
 * tables and creates the user and shop rows again. Because the database outlives a test, isolation
 * rests on that clearing; tear-down only finishes the stage.
 */
#include "ShopFixture.h"

#include <filesystem>
#include <string>

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/MyShopSales.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserTutorial.h"
#include "TestPaths.h"
#include "platform/base/Clock.h"

namespace myshop {

namespace fs = std::filesystem;

namespace {

/// The database connections live for the whole process, so its tests share one folder.
const fs::path& dataFolder() {
    static const testsupport::TempDir folder("alchemy-myshop");
    return folder.path();
}

marrowdin::Database& playerDb() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

}  // namespace

void ShopFixture::SetUp() {
    stage_.start(dataFolder());
    setClock(kStart);
    marrowdin::Database& db = playerDb();
    {
        marrowdin::Transaction clearing(db);
        // A table that a test writes but that is not listed here keeps its rows for the next test.
        for (const char* table : {"user_item", "user_item_collection", "user_tutorial", "user_shop_info", "user_shop_item",
                                  "user_shop_item_category", "user_shop_sell_category", "user_pay_history", "user"})
            db.dbExecQuery(std::string("DELETE FROM ") + table + ";");
        clearing.commit();
    }
    // Records remembered from an earlier test read their (now deleted) rows again.
    db.reloadLiveRecords();
    // The deletes above also removed these rows, so they are created again, after the reload.
    model::_User::checkAndCreate();
    model::_UserShopInfo::checkAndCreate();
}

void ShopFixture::TearDown() { stage_.finish(); }

void ShopFixture::setClock(std::int64_t t) { platform::Clock::setUnixTime(static_cast<std::time_t>(t)); }

void ShopFixture::give(int itemId, const std::vector<int>& qualities) {
    marrowdin::Transaction giving(playerDb());
    // Repeated qualities count separately: {50, 50} adds two pieces. An empty list adds none, yet
    // the item still enters the collection.
    for (int quality : qualities) model::_UserItem::addItem(itemId, quality);
    model::_UserItemCollection::addIgnore(itemId);
    giving.commit();
}

std::vector<std::int64_t> ShopFixture::pieces(int itemId) {
    std::vector<std::int64_t> ids;
    // The query asks for no order, so the ids need not follow the order of the qualities given.
    for (const auto& piece : model::_UserItem::find("item_id = %d", itemId)) ids.push_back(piece.get_id());
    return ids;
}

void ShopFixture::displayAndStock(int itemId, const std::vector<int>& qualities) {
    give(itemId, qualities);
    ASSERT_TRUE(model::MyShopSales::changeShopItemCategory(itemId).onDisplay);
    // Passes every piece the player holds, so start with none of the item: one earlier piece plus
    // two qualities offers three ids against an expected two. A failed assertion leaves only this
    // helper, not the calling test.
    ASSERT_EQ(model::MyShopSales::setupSellItem(itemId, pieces(itemId)), static_cast<int>(qualities.size()));
}

void ShopFixture::clearTutorials(const std::vector<int>& ids) {
    for (int id : ids) model::_UserTutorial::clear(id);
}

int ShopFixture::stock(int itemId, bool sold) {
    return model::_UserShopItem::count("item_id = %d AND is_sold = %d", itemId, sold ? 1 : 0);
}

std::int64_t ShopFixture::nextSellTime(int itemId) {
    model::_UserShopItemCategory::ptr row = model::_UserShopItemCategory::get(itemId);
    // -1 means the item has no category row.
    return row ? row->next_sell_time : -1;
}

}  // namespace myshop
