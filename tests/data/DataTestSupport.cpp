/*
 * Builds the encrypted databases the data tests run on and keeps one set of folders for the whole
 * test process. buildDatabase feeds a schema file to a new database; Environment uses it once to
 * make a master and a player template and then points the shared file utilities at them. The
 * connections themselves come from the shared DataManager, which works in those folders.
 */
#include "DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"

namespace datatest {

namespace {

// A file that cannot be opened gives an empty string, just like an empty file; buildDatabase takes
// both for a missing schema.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The powers 20 and 22 and the 100 exp of level 2 repeat constants in the header and must change
// with them. total_exp is the running sum of exp: 100, then 100 + 200 = 300, then 600. The
// upgrades add 1, 2 and 4, so the money gained tells which of them ran; 3 means the first two.
const char* kMasterRows = R"SQL(
INSERT INTO Level (id, level, exp, total_exp, power) VALUES
  (1, 1, 0, 0, 20), (2, 2, 100, 100, 22), (3, 3, 200, 300, 24), (4, 4, 300, 600, 26);
INSERT INTO alchemy_level (id, level, exp, total_exp) VALUES
  (1, 1, 0, 0), (2, 2, 50, 50), (3, 3, 100, 150);
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES (1, 'Lina', 1, 'lina', 'Lina Ashgrove');
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (7, 'Herb', 'material', 'plant', 'leaf', 12, 60, 0);
INSERT INTO system_text (id, key, text) VALUES
  (1, 'common.plain', 'Welcome'),
  (2, 'common.count', 'You have %d pieces'),
  (3, 'common.pair', '%d of %d'),
  (4, 'common.name', 'Hello %s'),
  (5, 'common.names', '%s and %s'),
  (6, 'common.broken', 'Lost %s'),
  (7, 'common.percent', '100%% of %d'),
  (8, 'common.once', 'Once %s');
INSERT INTO update_sql (id, version, sql) VALUES
  (1, 2, 'UPDATE user SET money = money + 1;'),
  (2, 3, 'UPDATE user SET money = money + 2;'),
  (3, 3, 'UPDATE user SET money = money + 4;');
)SQL";

}  // namespace

void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile,
                   const std::string& extraSql) {
    const std::string schema = readFile(testsupport::sourceDir() / "content" / schemaFile);
    if (schema.empty()) throw std::runtime_error("missing schema " + schemaFile);
    // SQLite creates a missing file but not a missing folder.
    std::filesystem::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!extraSql.empty()) db.dbExecQuery(extraSql);
}

Environment& Environment::shared() {
    // Deliberately not deleted, so the object is still there when the exit handler asks for its
    // folder.
    static auto* environment = new Environment();
    return *environment;
}

Environment::Environment() {
    std::random_device random;
    // The random number keeps test processes that run side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("alchemy-data-" + std::to_string(random()));
    assets_ = root_ / "assets";
    writable_ = root_ / "writable";
    std::filesystem::create_directories(writable_);
    buildDatabase(assets_ / "data" / "gameMaster.sqlite3", "master/schema.sql", kMasterRows);
    buildDatabase(assets_ / "data" / "game.sqlite3", "player/schema.sql");
    activate();
    // The shared connections live until the process ends; so does their folder.
    std::atexit([] {
        // With this argument a failed removal is reported here instead of being thrown out of an
        // exit handler.
        std::error_code ignored;
        std::filesystem::remove_all(Environment::shared().root_, ignored);
    });
}

void Environment::activate() const {
    platform::FileUtils::shared().setWritablePath(writable_.string());
    platform::FileUtils::shared().setSearchPaths({assets_.string() + "/"});
}

marrowdin::Database& Environment::master() const {
    // The manager finds its files through the shared file utilities, so activate must have run
    // before the first request.
    return manager::DataManager::sharedManager()->getMasterDataConnection();
}

marrowdin::Database& Environment::player() const {
    return manager::DataManager::sharedManager()->getGameDataConnection();
}

}  // namespace datatest
