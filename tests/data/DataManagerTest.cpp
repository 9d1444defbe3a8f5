/*
 * Runs the data manager against real files in temporary folders and checks what ends up on disk:
 * the first copy from the assets, the save that survives a restart, the master data that is
 * replaced, and saves that cannot be opened. FilePlacement builds an asset folder with two
 * encrypted databases and points the shared file utilities at it before a test makes its
 * DataManager. A second manager within one test stands for a restart of the game. FullDisk adds a
 * completed earlier run and then makes writes fail, to show which files survive.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Manager/DataManager.h"
#include "Manager/SaveDataError.h"
#include "Mapping/Database.h"
#include "FileBytes.h"
#include "TestPaths.h"
#include "platform/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

using testsupport::bytesOf;
using testsupport::randomBytes;
using testsupport::writeBytes;

// A plain or foreign-keyed database with a player table in it.
void writeForeignDatabase(const fs::path& path, const char* key) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The key has to be set before the first statement, because it decides how the first page is
    // written. With a null key the file stays an ordinary SQLite database.
    if (key) sqlite3_key(raw, key, static_cast<int>(std::strlen(key)));
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE user (id INTEGER PRIMARY KEY, level INTEGER);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

// Gives -1 when the query yields no row, which cannot be mistaken for a real count.
int rowCount(marrowdin::Database& db, const std::string& table) {
    marrowdin::SQLiteSelect select(db.handle(), "SELECT count(*) FROM " + table + ";");
    return select.step() ? select.get_int(0) : -1;
}

/// A writable folder and asset folder of its own, for one run of the manager at a time.
class FilePlacement : public ::testing::Test {
protected:
    void SetUp() override {
        // The single Item row marks the asset's content, so a later count tells an untouched copy
        // (1) from one that was written to or updated (2).
        datatest::buildDatabase(assets_.path() / "data" / "gameMaster.sqlite3", "master/schema.sql",
                                "INSERT INTO Item (id, name) VALUES (1, 'from asset');");
        datatest::buildDatabase(assets_.path() / "data" / "game.sqlite3", "player/schema.sql");
        platform::FileUtils::shared().setWritablePath(writable_.str());
        // Asset names such as data/game.sqlite3 are appended to this path, so it ends in a slash.
        platform::FileUtils::shared().setSearchPaths({assets_.str() + "/"});
    }
    // The file utilities are shared by the whole process. Without this, later data tests would go
    // on using this fixture's folders.
    void TearDown() override { datatest::Environment::shared().activate(); }

    testsupport::TempDir assets_{"alchemy-assets"};
    testsupport::TempDir writable_{"alchemy-writable"};
};

TEST_F(FilePlacement, FirstRunCopiesSecondRunKeepsThePlayerFile) {
    const fs::path game = writable_.path() / "game.sqlite3";
    const fs::path master = writable_.path() / "gameMaster.sqlite3";
    {
        // Lives only in this block, so that the second manager below starts like a new run on the
        // same files.
        manager::DataManager run;
        EXPECT_EQ(run.getGameDataPath(), game.string());
        EXPECT_EQ(run.getMasterDataPath(), master.string());
        // Making the manager and asking for its paths copies nothing; the file appears with the
        // first request for its connection.
        ASSERT_FALSE(fs::exists(game));
        marrowdin::Database& player = run.getGameDataConnection();
        // Compares addresses: a repeated request hands out the connection that is already open.
        EXPECT_TRUE(&player == &run.getGameDataConnection());
        player.dbExecQuery("INSERT INTO user (level) VALUES (7);");
        marrowdin::Database& data = run.getMasterDataConnection();
        // Goes into the placed copy and not into the asset, so the count is 2 here and 1 again in
        // the second run, which starts from the asset's content.
        data.dbExecQuery("INSERT INTO Item (id, name) VALUES (2, 'written this run');");
        EXPECT_EQ(rowCount(data, "Item"), 2);
    }
    manager::DataManager secondRun;
    EXPECT_EQ(rowCount(secondRun.getGameDataConnection(), "user"), 1);
    EXPECT_EQ(rowCount(secondRun.getMasterDataConnection(), "Item"), 1);
    // Copies go through temporary names; a finished one must leave none of them behind.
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
    // An empty or partial file left here would be found in the save's place by the next run.
    EXPECT_FALSE(fs::exists(writable_.path() / "game.sqlite3"));
}

TEST_F(FilePlacement, PlacedFilesStayEncrypted) {
    manager::DataManager run;
    run.getGameDataConnection();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((writable_.path() / "game.sqlite3").c_str(), &raw), SQLITE_OK);
    // Opening succeeds without the key because SQLite reads the file only when a statement needs
    // it. This first read then meets an encrypted header and reports SQLITE_NOTADB.
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM user;", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(raw);
}

TEST_F(FilePlacement, DamagedSavesAreRefusedAndKeptAsideUnchanged) {
    const fs::path game = writable_.path() / "game.sqlite3";
    // A save with enough rows that pages of pieces lie beyond those opening reads.
    const auto validSave = [&] {
        // Local to the lambda, so the manager is gone before a case cuts or overwrites the file it
        // used.
        manager::DataManager run;
        marrowdin::Database& db = run.getGameDataConnection();
        // The transaction stays open across the calls up to COMMIT, which spares the loop 4000
        // separate commits.
        db.dbExecQuery("BEGIN; INSERT INTO user (level, nickname) VALUES (3, 'kept');");
        for (int i = 0; i < 4000; ++i)
            db.dbExecQuery("INSERT INTO user_item (item_id, quality) VALUES (" + std::to_string(i) + ", 50);");
        db.dbExecQuery("COMMIT;");
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // Each entry produces its own file, because the loop empties the folder first. The cases that
    // need a real save to damage call validSave themselves.
    const std::vector<Case> cases = {
        {"truncated", [&] { validSave(); writeBytes(game, bytesOf(game).substr(0, 3000)); }},
        {"zero bytes", [&] { writeBytes(game, std::string()); }},
        {"random bytes", [&] { writeBytes(game, randomBytes(8192)); }},
        {"plain SQLite", [&] { writeForeignDatabase(game, nullptr); }},
        {"another key", [&] { writeForeignDatabase(game, "not the passphrase"); }},
        {"no player tables",
         [&] {
             // This file has the right key and is intact SQLite, so its refusal rests on the
             // missing player tables alone.
             datatest::buildDatabase(game, "master/schema.sql");
         }},
        {"a damaged page",
         [&] {
             validSave();
             std::string bytes = bytesOf(game);
             // 4096 * 16 is 65536 bytes. The save must be at least that long for its end to lie
             // far from the pages read on opening.
             ASSERT_GT(bytes.size(), 4096u * 16);
             // In the last page: one of the pieces' pages, written last.
             bytes.replace(bytes.size() - 3000, 64, randomBytes(64));
             writeBytes(game, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves a kept file and a fresh save. If they stayed, this case's save
        // would be kept under a higher number than the expected .damaged-1.
        for (const auto& entry : fs::directory_iterator(writable_.path())) fs::remove_all(entry.path());
        c.damage();
        // Taken before the manager sees the file, so the comparisons below also catch a change
        // made by the refused opening itself.
        const std::string before = bytesOf(game);
        manager::DataManager run;
        EXPECT_THROW(run.getGameDataConnection(), manager::SaveDataError);
        // Moves the refused save away and returns its new path. That clears the way for the next
        // request on the same manager, which copies the template.
        const std::string kept = run.setAsideGameData();
        EXPECT_EQ(kept, game.string() + ".damaged-1");
        EXPECT_FALSE(fs::exists(game));
        EXPECT_EQ(bytesOf(kept), before);
        // A new game starts from the template; what was kept aside stays as it is.
        marrowdin::Database& fresh = run.getGameDataConnection();
        EXPECT_EQ(rowCount(fresh, "user"), 0);
        EXPECT_EQ(bytesOf(kept), before);
    }
}

TEST_F(FilePlacement, KeptSavesAreNeverOverwritten) {
    const fs::path game = writable_.path() / "game.sqlite3";
    // The first number is taken, so the new save has to go to .damaged-2, and both contents are
    // compared to show that neither was replaced.
    writeBytes(writable_.path() / "game.sqlite3.damaged-1", "first");
    writeBytes(game, "second");
    manager::DataManager run;
    EXPECT_THROW(run.getGameDataConnection(), manager::SaveDataError);
    EXPECT_EQ(run.setAsideGameData(), game.string() + ".damaged-2");
    EXPECT_EQ(bytesOf(writable_.path() / "game.sqlite3.damaged-1"), "first");
    EXPECT_EQ(bytesOf(writable_.path() / "game.sqlite3.damaged-2"), "second");
}

TEST_F(FilePlacement, StaleJournalBesideAMissingSaveIsMovedAside) {
    const fs::path game = writable_.path() / "game.sqlite3";
    const fs::path journal = writable_.path() / "game.sqlite3-journal";
    {
        manager::DataManager run;
        marrowdin::Database& db = run.getGameDataConnection();
        db.dbExecQuery("INSERT INTO user (level, nickname) VALUES (9, 'old game');");
        // The journal of an unfinished change holds the old game's pages.
        db.dbExecQuery("BEGIN; UPDATE user SET level = 10; DELETE FROM user_item;");
        for (int i = 0; i < 50; ++i) db.dbExecQuery("INSERT INTO user_item (item_id) VALUES (1);");
        ASSERT_TRUE(fs::exists(journal));
        // Copied while the change is still open, because the rollback below ends the journal.
        fs::copy_file(journal, writable_.path() / "saved-journal");
        db.dbExecQuery("ROLLBACK;");
    }
    // Leaves the folder as if the save had been deleted and its journal forgotten.
    fs::remove(game);
    fs::rename(writable_.path() / "saved-journal", journal);
    const std::string stale = bytesOf(journal);
    manager::DataManager run;
    // SQLite plays a leftover journal back into the database beside it. The journal therefore has
    // to be out of the way before the new save is opened, or pages of the old game could land in
    // it.
    marrowdin::Database& fresh = run.getGameDataConnection();
    EXPECT_EQ(rowCount(fresh, "user"), 0);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(bytesOf(writable_.path() / "game.sqlite3-journal.stale-1"), stale);
}

TEST_F(FilePlacement, LeftoversOfInterruptedCopiesAreRemoved) {
    // A database file name followed by .tmp- and a number marks a leftover copy. The name
    // notes.tmp-1 below shares only the ending and must stay.
    for (const char* name : {"game.sqlite3.tmp-1234", "gameMaster.sqlite3.tmp-99"})
        writeBytes(writable_.path() / name, "half a copy");
    writeBytes(writable_.path() / "notes.tmp-1", "not ours");
    manager::DataManager run;
    run.getGameDataConnection();
    run.getMasterDataConnection();
    EXPECT_FALSE(fs::exists(writable_.path() / "game.sqlite3.tmp-1234"));
    EXPECT_FALSE(fs::exists(writable_.path() / "gameMaster.sqlite3.tmp-99"));
    EXPECT_TRUE(fs::exists(writable_.path() / "notes.tmp-1"));
}

/// Every write of the files layer fails, as on a full disk.
class FullDisk : public FilePlacement {
protected:
    void SetUp() override {
        FilePlacement::SetUp();
        {
            // This run still has a working disk: it puts both files in place and stores one user
            // row before the failure is switched on.
            manager::DataManager lastRun;
            lastRun.getGameDataConnection().dbExecQuery("INSERT INTO user (level) VALUES (4);");
            lastRun.getMasterDataConnection();
        }
        game_ = bytesOf(writable_.path() / "game.sqlite3");
        // Returning true makes the write fail; the bare file name is recorded first, so a test can
        // tell what was attempted.
        platform::FileUtils::shared().setWriteFailure([this](const std::string& path) {
            writes.push_back(fs::path(path).filename().string());
            return true;
        });
    }
    void TearDown() override {
        // Taken off first, since the callback points at this fixture while the file utilities live
        // on.
        platform::FileUtils::shared().setWriteFailure(nullptr);
        EXPECT_EQ(bytesOf(writable_.path() / "game.sqlite3"), game_);  // the save is never touched
        FilePlacement::TearDown();
    }

    // File names of the attempted writes in order; empty means that no copy was tried.
    std::vector<std::string> writes;
    std::string game_;
};

TEST_F(FullDisk, TheSameMasterFileInPlaceNeedsNoCopy) {
    manager::DataManager run;
    // The placed file equals the asset, so there is nothing to write and the full disk does not
    // matter.
    EXPECT_EQ(rowCount(run.getMasterDataConnection(), "Item"), 1);
    EXPECT_TRUE(writes.empty());
}

TEST_F(FullDisk, AFailedRefreshKeepsTheLastRunsMasterFile) {
    // The game was updated: the asset differs from the file in place.
    datatest::buildDatabase(assets_.path() / "data" / "gameMaster.sqlite3.new", "master/schema.sql",
                            "INSERT INTO Item (id, name) VALUES (1, 'a'), (2, 'b');");
    // buildDatabase opens whatever is at its path, so the update is built under a new name and
    // then replaces the old asset. It holds just the two rows given here.
    fs::rename(assets_.path() / "data" / "gameMaster.sqlite3.new", assets_.path() / "data" / "gameMaster.sqlite3");
    manager::DataManager run;
    // One row shows that the last run's file is in use; the updated asset would give 2.
    EXPECT_EQ(rowCount(run.getMasterDataConnection(), "Item"), 1);
    EXPECT_EQ(writes, std::vector<std::string>{"gameMaster.sqlite3"});
    EXPECT_EQ(rowCount(run.getGameDataConnection(), "user"), 1);
}

TEST_F(FullDisk, NoUsableMasterFileIsAClearError) {
    // With the placed file gone there is nothing to fall back on, so the failed write has to
    // surface as an error.
    fs::remove(writable_.path() / "gameMaster.sqlite3");
    manager::DataManager run;
    try {
        run.getMasterDataConnection();
        FAIL() << "opened without a master file";
    } catch (const marrowdin::database_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot write"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(writable_.path() / "gameMaster.sqlite3"));
}

}  // namespace
