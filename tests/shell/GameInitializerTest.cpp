#include <gtest/gtest.h>

#include <string>

#include "Event/EventManager.h"
#include "GameInitializer.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/GlobalEntity.h"
#include "Model/PlayerRecord.h"
#include "Model/_User.h"
#include "Model/_UserShopInfo.h"
#include "ShellData.h"

namespace {

/// The small start-up data of this test process.
class StartUpData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shelltest::useStartUpData(); }
    void TearDown() override {
        event::EventManager::sharedManager()->removeAllListener();
        model::GlobalEntity::removeAllObjects();
    }
    static marrowdin::Database& master() {
        return manager::DataManager::sharedManager()->getMasterDataConnection();
    }
};

// One story in order: the first start creates the records and upgrades; later starts only run
// newer statements, and a failing one leaves the player data as it was.
TEST_F(StartUpData, FirstStartThenLaterUpgrades) {
    GameInitializer::init();

    model::_User::ptr user = model::_User::get();
    ASSERT_TRUE(user);
    EXPECT_STREQ(model::GlobalEntity::getStringObject("_User::nickname"), "Lina");
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityId"), 1);
    EXPECT_TRUE(model::_UserShopInfo::get());
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount("se_start"), 1u);
    // (300 + 5) * 2: the changes the statements made to the player row survive the version save.
    EXPECT_EQ(user->version, 3);
    EXPECT_EQ(user->money, 610);
    EXPECT_EQ(user->title, 7);

    // Nothing newer: nothing runs again.
    EXPECT_TRUE(GameInitializer::upgradePlayerData());
    EXPECT_EQ(model::_User::get()->money, 610);

    // A broken statement after a good one: all of it is undone and the version stays.
    master().dbExecQuery(
        "INSERT INTO update_sql (id, version, sql) VALUES "
        "(4, 4, 'UPDATE user SET money = money + 1000;'),"
        "(5, 5, 'UPDATE no_such_table SET x = 1;');");
    EXPECT_FALSE(GameInitializer::upgradePlayerData());
    user = model::_User::get();
    EXPECT_EQ(user->version, 3);
    EXPECT_EQ(user->money, 610);
    EXPECT_FALSE(model::PlayerRecord::connection().inTransaction());

    // Once the master data is mended the next start upgrades.
    master().dbExecQuery("UPDATE update_sql SET sql = 'UPDATE user SET exp = 9;' WHERE id = 5;");
    EXPECT_TRUE(GameInitializer::upgradePlayerData());
    user = model::_User::get();
    EXPECT_EQ(user->version, 5);
    EXPECT_EQ(user->money, 1610);
    EXPECT_EQ(user->exp, 9);
}

}  // namespace
