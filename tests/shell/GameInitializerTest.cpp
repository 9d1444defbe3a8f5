#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "Event/EventManager.h"
#include "GameInitializer.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/GlobalEntity.h"
#include "Model/PlayerRecord.h"
#include "Model/_User.h"
#include "Model/_UserShopInfo.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void buildDatabase(const fs::path& path, const std::string& schemaFile, const std::string& rows) {
    const std::string schema = readFile(testsupport::sourceDir() / "content" / schemaFile);
    ASSERT_FALSE(schema.empty()) << schemaFile;
    fs::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!rows.empty()) db.dbExecQuery(rows);
}

/// Empty player template and a small master file, in a folder that lives as long as the
/// process's shared database connections.
class StartUpData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::random_device random;
        static const fs::path root = fs::temp_directory_path() / ("alchemy-shell-" + std::to_string(random()));
        static bool built = false;
        if (!built) {
            built = true;
            buildDatabase(root / "assets" / "data" / "gameMaster.sqlite3", "master/schema.sql",
                          "INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES "
                          "(1, 'Lina', 1, 'lina', 'Lina Ashgrove');"
                          "INSERT INTO update_sql (id, version, sql) VALUES "
                          "(1, 2, 'UPDATE user SET money = money + 5;'),"
                          "(2, 3, 'UPDATE user SET title = 7;'),"
                          "(3, 3, 'UPDATE user SET money = money * 2;');");
            buildDatabase(root / "assets" / "data" / "game.sqlite3", "player/schema.sql", "");
            fs::create_directories(root / "writable");
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(root, ignored);
            });
        }
        platform::FileUtils::shared().setWritablePath((root / "writable").string() + "/");
        platform::FileUtils::shared().setSearchPaths({(root / "assets").string() + "/"});
    }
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
