/*
 * Sets up the player and master data the reward tests run on. The test databases are made on first
 * use and shared by the whole process, while SetUp resets the player's side for each test through
 * a callback given to the stage. The static helpers use the connection that DataManager hands out,
 * so SQL in a test works on the player's game data. TearDown ends the stage and fails the test if
 * platform objects remain.
 */
#include "RewardFixture.h"

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Model/_User.h"
#include "Model/_UserTutorial.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"

namespace rewardtest {

namespace {

// Expectations elsewhere quote these numbers, so a changed row changes tests. Level 3 starts at a
// total_exp of 30, shop item 8 begins with 4 pieces, and mission 7 gives 5 stones and two of item
// 3 at quality 20. Some gaps are needed: companion 3 names character 99, which has no row, and
// dungeon 2 has no area. A doubled quote in the SQL stands for one.
const char* kMasterRows = R"SQL(
INSERT INTO Level (id, level, exp, total_exp, power) VALUES
  (1, 1, 10, 0, 20), (2, 2, 20, 10, 21), (3, 3, 30, 30, 22), (4, 4, 40, 60, 23), (5, 5, 50, 100, 24);
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (1, 'Moonleaf', 'item', 'material', 'herb', 10, 60, 0),
  (2, 'Sunroot', 'item', 'material', 'herb', 12, 60, 0),
  (3, 'Clear Water', 'item', 'material', 'liquid', 5, 60, 0);
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (2, 'Bram', 1, 'bram', 'Bram the Woodcutter'), (3, 'Olga', 1, 'olga', 'Olga');
INSERT INTO Companion (id, chara_id, collect_detail, collect_category, collect_sub_category, collect_num,
                       collect_probability, price) VALUES
  (1, 2, 'Wood', 'material', 'wood', 1, 10, 50), (2, 3, 'Herbs', 'material', 'herb', 1, 10, 80),
  (3, 99, 'Nobody', '', '', 0, 0, 0);
INSERT INTO city (id, name, x, y, pos_x, pos_y, bgm, lock) VALUES (1, 'Arlen', 480, 640, 240, 320, '1', 0);
INSERT INTO city_shop (id, city_id, name) VALUES (1, 1, 'Olga''s Materials');
INSERT INTO City_Shop_Item (id, city_shop_id, item_id, price, first_num, next_num, num_random, quality, lock) VALUES
  (8, 1, 2, 300, 4, 0, 0, 35, 1), (9, 1, 1, 20, 2, 0, 0, 0, 1);
INSERT INTO city_object (id, city_id, name, x, y, type, value, value_str, lock, anim, minX, maxX, minY, maxY) VALUES
  (1, 1, 'Olga''s Materials', 120, 400, 'shop', 1, '', 1, 0, 0, 0, 0, 0),
  (2, 1, 'To Brookvale', 400, 120, 'city', 2, 'Brookvale', 1, 0, 0, 0, 0, 0),
  (3, 1, 'Bram', 240, 260, 'chara', 2, 'town.bram', 1, 0, 0, 0, 0, 0);
INSERT INTO map_object (id, name, x, y, type, value, lock, name_offset) VALUES
  (1, 'Arlen', 200, 300, 'city', 1, 0, -30), (2, 'Brookvale', 420, 180, 'city', 2, 1, -30),
  (5, 'Whisperwood', 320, 420, 'dungeon', 1, 1, -30), (6, 'Hollow', 100, 100, 'dungeon', 2, 1, -30);
INSERT INTO dungeon (id, name) VALUES (1, 'Whisperwood'), (2, 'Hollow');
INSERT INTO area (id, dungeon_id, area_index, name, detail, power, bgm, map_scale) VALUES
  (1, 1, 1, 'Forest Edge', '', 5, '1', 1.0), (2, 1, 2, 'Deep Grove', '', 8, '1', 1.0);
INSERT INTO mission_reward (id, mission_id, type, value1, value2, value3) VALUES
  (1, 7, 'magic_item', 5, 0, 0), (2, 7, 'item', 3, 2, 20);
INSERT INTO enemy_reward (id, enemy_id, probability, type, value1, value2, value3) VALUES
  (1, 4, 50, 'magic_item', 5, 0, 0);
INSERT INTO system_text (id, key, text) VALUES
  (1, 'common.quality.text', 'Q%d'),
  (2, 'common.name.magic_item', 'Magic Stone'),
  (3, 'mission.reward.title.shop_item_ext', 'New goods at %s'),
  (4, 'mission.reward.title.map_object.city', 'New town on the map'),
  (5, 'mission.reward.title.map_object.dungeon', 'New place on the map'),
  (6, 'mission.reward.title.city_object.city', 'New road opened'),
  (7, 'mission.reward.title.city_object.shop', 'New shop opened');
)SQL";

// Used both to empty the tables and to take the snapshot. A player table left out here would carry
// rows from one test to the next, and checks that nothing changed would not see it.
const std::vector<std::string> kPlayerTables = {
    "user",           "user_item",        "user_item_collection", "user_companion", "User_City_Shop_Item",
    "user_city_object", "user_map_object", "user_area",            "user_pay_history", "user_tutorial"};

// The static pointer is set on the first call and reused after that, so the databases are built
// once. The object is not deleted, so its destructor does not run at exit.
const testsupport::TestDatabases& databases() {
    static auto* shared = new testsupport::TestDatabases("alchemy-rewards", kMasterRows);
    return *shared;
}

marrowdin::Database& player() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

}  // namespace

void RewardTest::SetUp() {
    // The order counts. The user table is among those emptied, so the player is created last or
    // his row would be wiped again. The clock is fixed before that, and rows written from then on
    // carry kNow.
    stage_.start(databases().writable(), [] {
        platform::FileUtils::shared().setSearchPaths(databases().searchPaths());
        platform::Clock::setUnixTime(kNow);
        testsupport::emptyPlayerTables(player(), kPlayerTables);
        model::_User::checkAndCreate();
    });
}

void RewardTest::TearDown() { EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test"; }

std::string RewardTest::testAssetsFolder() { return databases().assets().string() + "/"; }

void RewardTest::runSql(const std::string& sql) { player().dbExecQuery(sql); }

// Gives the first column of the first row, so it also reads single values such as "SELECT money
// FROM user". No row at all gives -1, which a count(*) cannot return.
int RewardTest::rowCount(const std::string& sql) {
    marrowdin::SQLiteSelect select(player().handle(), sql);
    return select.step() ? select.get_int(0) : -1;
}

std::string RewardTest::snapshot() { return testsupport::snapshotTables(player(), kPlayerTables); }

void RewardTest::clearPayHistoryTutorial() {
    model::_UserTutorial::clear(14);
}

}  // namespace rewardtest
