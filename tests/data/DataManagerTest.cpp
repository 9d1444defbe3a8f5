#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

int rowCount(marrowdin::Database& db, const std::string& table) {
    marrowdin::SQLiteSelect select(db.handle(), "SELECT count(*) FROM " + table + ";");
    return select.step() ? select.get_int(0) : -1;
}

/// A writable folder and asset folder of its own, for one run of the manager at a time.
class FilePlacement : public ::testing::Test {
protected:
    void SetUp() override {
        datatest::buildDatabase(assets_.path() / "data" / "gameMaster.sqlite3", "master/schema.sql",
                                "INSERT INTO Item (id, name) VALUES (1, 'from asset');");
        datatest::buildDatabase(assets_.path() / "data" / "game.sqlite3", "player/schema.sql");
        platform::FileUtils::shared().setWritablePath(writable_.str());
        platform::FileUtils::shared().setSearchPaths({assets_.str() + "/"});
    }
    void TearDown() override { datatest::Environment::shared().activate(); }

    testsupport::TempDir assets_{"alchemy-assets"};
    testsupport::TempDir writable_{"alchemy-writable"};
};

TEST_F(FilePlacement, FirstRunCopiesSecondRunKeepsThePlayerFile) {
    const fs::path game = writable_.path() / "game.sqlite3";
    const fs::path master = writable_.path() / "gameMaster.sqlite3";
    {
        manager::DataManager run;
        EXPECT_EQ(run.getGameDataPath(), game.string());
        EXPECT_EQ(run.getMasterDataPath(), master.string());
        ASSERT_FALSE(fs::exists(game));
        marrowdin::Database& player = run.getGameDataConnection();
        EXPECT_TRUE(&player == &run.getGameDataConnection());
        player.dbExecQuery("INSERT INTO user (level) VALUES (7);");
        marrowdin::Database& data = run.getMasterDataConnection();
        data.dbExecQuery("INSERT INTO Item (id, name) VALUES (2, 'written this run');");
        EXPECT_EQ(rowCount(data, "Item"), 2);
    }
    manager::DataManager secondRun;
    EXPECT_EQ(rowCount(secondRun.getGameDataConnection(), "user"), 1);
    EXPECT_EQ(rowCount(secondRun.getMasterDataConnection(), "Item"), 1);
    for (const auto& entry : fs::directory_iterator(writable_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(FilePlacement, MissingAssetIsAnErrorAndLeavesNoFile) {
    fs::remove(assets_.path() / "data" / "game.sqlite3");
    manager::DataManager run;
    try {
        run.getGameDataConnection();
        FAIL() << "opened without an asset";
    } catch (const marrowdin::database_error& error) {
        EXPECT_STREQ(error.what(), "cannot read the asset data/game.sqlite3");
    }
    EXPECT_FALSE(fs::exists(writable_.path() / "game.sqlite3"));
}

TEST_F(FilePlacement, PlacedFilesStayEncrypted) {
    manager::DataManager run;
    run.getGameDataConnection();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((writable_.path() / "game.sqlite3").c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM user;", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(raw);
}

}  // namespace
