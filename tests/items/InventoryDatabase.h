#pragma once

// Shared by the items and alchemy test executables (each includes it once): a process-wide pair of
// encrypted databases built from the content schemas with a small, fixed set of master rows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/Transaction.h"
#include "Model/_User.h"
#include "TestDatabases.h"
#include "TestPaths.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"

namespace inventorytest {

inline constexpr int kNow = 1700000000;

/// Items: 1, 2 materials; 3 food; 4 goods; 5 weapon; 6 without category; 7 an unknown word;
/// 10, 11 alchemy results; 100, 101 recipes; 102 a recipe row whose item is no recipe;
/// 120, 121 additives. Compounds 1 ... 9 each show one rule (see the alchemy tests).
inline const char* kMasterRows = R"SQL(
INSERT INTO alchemy_level (id, level, exp, total_exp) VALUES (1, 1, 0, 0), (2, 2, 50, 50), (3, 3, 100, 150);
INSERT INTO Level (id, level, exp, total_exp, power) VALUES (1, 1, 0, 0, 20);
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (1, 'Herb', 'item', 'material', 'leaf', 10, 60, 0),
  (2, 'Water', 'item', 'material', 'liquid', 5, 60, 0),
  (3, 'Bread', 'item', 'food', 'bakery', 20, 60, 0),
  (4, 'Ring', 'item', 'goods', 'jewel', 90, 60, 0),
  (5, 'Sword', 'equipment', 'weapon', 'blade', 200, 60, 0),
  (6, 'Pebble', 'other', '', '', 0, 0, 0),
  (7, 'Oddity', 'other', 'junk', 'leaf', 0, 0, 0),
  (10, 'Potion', 'item', 'food', 'drink', 50, 60, 0),
  (11, 'Elixir', 'item', 'food', 'drink', 80, 60, 0),
  (100, 'Herbal notes', 'recipe', 'other', '', 0, 0, 0),
  (101, 'Twin notes', 'recipe', 'other', '', 0, 0, 0),
  (102, 'Not a recipe', 'item', 'other', '', 0, 0, 0),
  (120, 'Catalyst', 'compound_item', 'material', '', 0, 0, 0),
  (121, 'Dull catalyst', 'compound_item', 'material', '', 0, 0, 0);
INSERT INTO Compound (id, m_id1, m_val1, m_id2, m_val2, m_id3, m_val3, m_id4, m_val4, m_id5, m_val5,
                      r_id, r_val, level, cost, exp, type) VALUES
  (1, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0, 10, 2, 1, 0, 20, 'a'),
  (2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 5, 0, 10, 'b'),
  (3, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 10, 1, 1, 0, 5, 'a'),
  (4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 1, 0, 5, 'a'),
  (5, 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, 10, 1, 1, 0, 5, 'a'),
  (6, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 1, 0, 5, 'z'),
  (7, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 11, 2000000000, 1, 0, 5, 'a'),
  (8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 15, 0, 5, 'a'),
  (9, 1, 1, 999, 1, 0, 0, 0, 0, 0, 0, 11, 1, 1, 0, 5, 'a');
INSERT INTO Recipe (id, compound_id, item_id) VALUES
  (1, 2, 100), (2, 1, 100), (3, 3, 101), (4, 6, 102);
INSERT INTO Compound_Item (id, a, b, c, d, e, f, g, h) VALUES
  (120, 1.5, 0.5, 1.1, 1.2, 1.3, 1.4, 1.6, 1.7),
  (121, 0.7, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0);
INSERT INTO system_text (id, key, text) VALUES
  (1, 'alchemy.error.enough', 'Not enough materials'),
  (2, 'alchemy.error.level', 'Needs alchemy level %d');
)SQL";

/// Tables that hold the player's progress, emptied before every test.
inline const std::vector<std::string> kPlayerTables = {"user", "user_item", "user_item_collection",
                                                       "user_compound", "user_tutorial"};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile,
                          const std::string& extraSql) {
    const std::string schema = readFile(testsupport::sourceDir() / "content" / schemaFile);
    if (schema.empty()) throw std::runtime_error("missing schema " + schemaFile);
    std::filesystem::create_directories(path.parent_path());
    marrowdin::Database db(path.string());
    db.dbExecQuery(schema);
    if (!extraSql.empty()) db.dbExecQuery(extraSql);
}

/// \brief The folders behind DataManager's shared connections, made once per test process.
class Environment {
public:
    static Environment& shared() {
        static auto* environment = new Environment();
        return *environment;
    }

    marrowdin::Database& player() const {
        return manager::DataManager::sharedManager()->getGameDataConnection();
    }
    marrowdin::Database& master() const {
        return manager::DataManager::sharedManager()->getMasterDataConnection();
    }

private:
    Environment() {
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() / ("alchemy-items-" + std::to_string(random()));
        const auto assets = root_ / "assets";
        const auto writable = root_ / "writable";
        std::filesystem::create_directories(writable);
        buildDatabase(assets / "data" / "gameMaster.sqlite3", "master/schema.sql", kMasterRows);
        buildDatabase(assets / "data" / "game.sqlite3", "player/schema.sql", std::string());
        platform::FileUtils::shared().setWritablePath(writable.string());
        // The built pictures stand behind the test databases, for the icon checks.
        platform::FileUtils::shared().setSearchPaths(
            {assets.string() + "/", (testsupport::assetsDir() / "resources-small").string() + "/"});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Environment::shared().root_, ignored);
        });
    }

    std::filesystem::path root_;
};

/// Every row of every player table as text, to compare the whole player state.
inline std::string snapshot(marrowdin::Database& db) { return testsupport::snapshotTables(db, kPlayerTables); }

/// \brief A new player on a fixed clock, with every player table emptied and committed.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::setUnixTime(kNow);
        testsupport::emptyPlayerTables(player(), kPlayerTables);
        model::_User::checkAndCreate();
    }
    void TearDown() override {
        // Texts and sprites handed out are autoreleased; a test has no frame to drain them.
        platform::AutoreleasePool::shared().drain();
        platform::Clock::useSystemClock();
    }

    static marrowdin::Database& player() { return Environment::shared().player(); }
    static int rowCount(const std::string& sql) {
        marrowdin::SQLiteSelect select(player().handle(), sql);
        return select.step() ? select.get_int(0) : -1;
    }
};

}  // namespace inventorytest
