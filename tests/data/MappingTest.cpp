/*
 * Exercises the mapping between table rows and records: the SQL that finders, inserts and saves
 * send, the handles that share one record per id, and what a rollback does to records in memory.
 * PlayerData wraps a test in a transaction and undoes it afterwards, whereas the PlayerRollback
 * tests run their own transactions and have their rows deleted by item_id. StatementLog listens on
 * a connection to count or compare statements. The last tests open database files directly to
 * check the passphrase and the errors on opening.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/_CountUserItem.h"
#include "Model/_Item.h"
#include "Model/_Level.h"
#include "Model/_User.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserItem.h"
#include "TestPaths.h"

namespace {

using marrowdin::Database;
using marrowdin::Transaction;
using model::_Item;
using model::_Level;
using model::_User;
using model::_UserItem;

/// Records every statement a connection runs while it lives.
class StatementLog {
public:
    explicit StatementLog(Database& db) : db_(db) {
        // The callback points at this object, so the destructor has to take it off again before
        // the list is gone. Statements run before this line are not in the list.
        db_.setStatementObserver([this](const std::string& sql) { statements.push_back(sql); });
    }
    ~StatementLog() { db_.setStatementObserver(nullptr); }

    std::vector<std::string> statements;

private:
    Database& db_;
};

/// Each test runs inside a player transaction that is rolled back afterwards.
class PlayerData : public ::testing::Test {
protected:
    void SetUp() override {
        // Another fixture may have pointed the file utilities elsewhere, and the next line may be
        // the first to open the player database.
        datatest::Environment::shared().activate();
        transaction_.emplace(player());
    }
    // Ending the transaction without a commit rolls it back, which removes the rows the test
    // inserted.
    void TearDown() override { transaction_.reset(); }

    static Database& player() { return datatest::Environment::shared().player(); }
    static Database& master() { return datatest::Environment::shared().master(); }

    // The times 11 and 12 are fixed so that the insert test can read them back. A caller that
    // drops the returned handle frees the record, but the row stays in the table.
    static _UserItem::ptr addPiece(int itemId, int quality) {
        _UserItem piece;
        piece.user_id = 1;
        piece.item_id = itemId;
        piece.quality = quality;
        piece.created_at = 11;
        piece.updated_at = 12;
        return _UserItem::create(piece);
    }

    // Optional, so that it can begin in SetUp and end in TearDown instead of living as long as the
    // fixture object.
    std::optional<Transaction> transaction_;
};

TEST_F(PlayerData, ConditionsGiveTheirStatementText) {
    struct Case {
        const char* name;
        std::function<void()> query;
        const char* sql;
    };
    // The expected texts show three rules. Format arguments are written into the condition, the
    // bound form keeps its question mark, and an empty condition leaves out WHERE altogether.
    // findOne adds no limit of its own.
    const std::vector<Case> cases = {
        {"findOne by format", [] { _Item::findOne("id=%d", 7); }, "SELECT * FROM Item WHERE id=7;"},
        {"text in format", [] { _Item::find("type = '%s'", "material"); },
         "SELECT * FROM Item WHERE type = 'material';"},
        {"empty condition", [] { _Item::find(); }, "SELECT * FROM Item;"},
        {"order with limit", [] { _Level::findByOrder("level desc limit 1", "total_exp <= %d", 50); },
         "SELECT * FROM Level WHERE total_exp <= 50 ORDER BY level desc limit 1;"},
        {"all", [] { _Item::all(); }, "SELECT * FROM Item WHERE 0 < id ORDER BY id;"},
        {"count", [] { _Item::count(); }, "SELECT count(*) FROM Item;"},
        {"count with condition", [] { _Item::count("rare = %d", 0); },
         "SELECT count(*) FROM Item WHERE rare = 0;"},
        {"bound form", [] { _Item::findWhere("name = ?", {std::string("Herb' OR '1'='1")}); },
         "SELECT * FROM Item WHERE name = ?;"},
    };
    for (const Case& c : cases) {
        // A new log per case, so the size check below shows that one call sends exactly one
        // statement.
        StatementLog log(master());
        c.query();
        ASSERT_EQ(log.statements.size(), 1u) << c.name;
        EXPECT_EQ(log.statements[0], c.sql) << c.name;
    }
}

TEST_F(PlayerData, BoundTextIsNeverReadAsSql) {
    // Pasted into the SQL, this value would make the condition true for all rows. Bound, it is
    // compared as a whole name and matches none.
    EXPECT_EQ(_Item::findWhere("name = ?", {std::string("Herb' OR '1'='1")}).size(), 0u);
    EXPECT_EQ(_Item::findWhere("name = ?", {std::string("Herb")}).size(), 1u);
    EXPECT_EQ(_Item::countWhere("name = ?", {std::string("Herb")}), 1);
}

TEST_F(PlayerData, ConditionLongerThanTheOldBufferIsNotCut) {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(addPiece(40 + i, 10).get_id());
    // Well past 102400 characters of ids that match nothing, then the real ones at the very end.
    std::string list;
    // An entry is nine digits and a comma, so 20000 of them make 200000 characters. Cutting the
    // text anywhere in the filler would lose the real ids behind it.
    for (int filler = 0; filler < 20000; ++filler) list += std::to_string(900000000 + filler) + ",";
    // The filler already ends in a comma, so the first real id goes in without one.
    for (std::size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + std::to_string(ids[i]);
    ASSERT_GT(list.size(), 102400u);
    EXPECT_EQ(_UserItem::find("id in (%s)", list.c_str()).size(), ids.size());
    EXPECT_EQ(_UserItem::count("id in (%s)", list.c_str()), 3);
}

TEST_F(PlayerData, QueriesShareOneRecordAndKeepItsUnsavedChanges) {
    const auto id = addPiece(5, 30).get_id();
    // Records are registered by connection and id, so a lookup by id and one by condition arrive
    // at the same object.
    _UserItem::ptr first = _UserItem::findOne(static_cast<int>(id));
    _UserItem::ptr second = _UserItem::findOne("id=%d", static_cast<int>(id));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first == second);
    first->quality = 99;
    EXPECT_EQ(second->quality, 99);
    // A change stored behind the record's back shows in the columns memory has not changed.
    player().dbExecQuery("UPDATE user_item SET item_id = 6, updated_at = 40 WHERE id = " +
                         std::to_string(id) + ";");
    // The result is dropped on purpose: running the query refreshes the record that first still
    // holds. The unsaved quality 99 wins over the stored 30, while item_id and updated_at take the
    // new 6 and 40.
    _UserItem::findOne(static_cast<int>(id));
    EXPECT_EQ(first->quality, 99);
    EXPECT_EQ(first->item_id, 6);
    EXPECT_EQ(first->updated_at, 40);
    // A save writes all columns, so item_id goes back as the refreshed 6. With the old 5 still in
    // memory it would undo the other change.
    first.save();
    EXPECT_EQ(_UserItem::count("id = %d AND quality = 99 AND item_id = 6", static_cast<int>(id)), 1);
    // Once saved, the stored values are what a later query compares against again.
    player().dbExecQuery("UPDATE user_item SET quality = 31 WHERE id = " + std::to_string(id) + ";");
    // After the save 99 no longer counts as an unsaved change, so this time the stored 31 replaces
    // it.
    _UserItem::findOne(static_cast<int>(id));
    EXPECT_EQ(first->quality, 31);
}

TEST_F(PlayerData, RecordIsFreedWithItsLastHandleWithoutWriting) {
    // Compared as a difference, because handles from elsewhere may still keep records alive.
    const auto before = marrowdin::RegistryBase::liveCountAll(player());
    {
        _UserItem::ptr piece = addPiece(5, 30);
        // Not saved, so a write on release would show up in the count of 77 at the end.
        piece->quality = 77;
        EXPECT_EQ(marrowdin::RegistryBase::liveCountAll(player()), before + 1);
    }
    EXPECT_EQ(marrowdin::RegistryBase::liveCountAll(player()), before);
    EXPECT_EQ(_UserItem::count("quality = %d", 77), 0);
}

TEST_F(PlayerData, InsertWritesEveryColumnUnderTheNewId) {
    StatementLog log(player());
    _UserItem::ptr piece = addPiece(8, 45);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.get_id(), sqlite3_last_insert_rowid(player().handle()));
    // An insert first makes a row with nothing but its new id, and the values follow in a separate
    // statement. The log therefore holds more than this text and is searched for it.
    EXPECT_NE(std::find(log.statements.begin(), log.statements.end(),
                        "INSERT INTO user_item (id) VALUES (NULL);"),
              log.statements.end());
    // Reads the table directly, since a query through the model would come back to the record
    // already in memory.
    marrowdin::SQLiteSelect row(player().handle(),
                                "SELECT user_id, item_id, quality, created_at, updated_at FROM "
                                "user_item WHERE id=" + std::to_string(piece.get_id()));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.get_int(0), 1);
    EXPECT_EQ(row.get_int(1), 8);
    EXPECT_EQ(row.get_int(2), 45);
    EXPECT_EQ(row.get_int(3), 11);
    EXPECT_EQ(row.get_int(4), 12);
}

TEST_F(PlayerData, SaveRunsTheUpdateOfEveryColumn) {
    _User user;
    user.level = 3;
    user.nickname = "Lina";
    _User::ptr handle = _User::create(user);
    handle->money = 1234;
    // Started after the insert, so that the statement from save is the only one in it.
    StatementLog log(player());
    handle.save();
    ASSERT_EQ(log.statements.size(), 1u);
    // Only money was changed, yet all columns are written. Their values are bound from ?100 upward
    // and the id at ?99, so another column at the end does not move the number of the id.
    EXPECT_EQ(log.statements[0],
              "UPDATE user SET level=?100, exp=?101, alchemy_level=?102, alchemy_exp=?103, "
              "money=?104, title=?105, pay_item=?106, created_at=?107, updated_at=?108, "
              "ap_recover_at=?109, nickname=?110, version=?111 WHERE id=?99;");
    EXPECT_EQ(_User::count("money = %d", 1234), 1);
    EXPECT_EQ(_User::count("money = %d AND id = %d", 1234, static_cast<int>(handle.get_id())), 1)
        << "the bound id picks the saved row";
}

TEST_F(PlayerData, DestroyRemovesTheRowAndEmptiesTheHandle) {
    _UserItem::ptr piece = addPiece(9, 10);
    // A second handle to the same record: destroying through the first must empty this one too.
    _UserItem::ptr other = _UserItem::findOne(static_cast<int>(piece.get_id()));
    const int before = _UserItem::count();
    piece.destroy();
    EXPECT_EQ(_UserItem::count(), before - 1);
    EXPECT_FALSE(piece);
    EXPECT_FALSE(other);
    EXPECT_EQ(other.get_id(), -1);
    // Reading through an emptied handle throws; it does not return a default or the old value.
    EXPECT_THROW(other->quality, std::runtime_error);
    // Destroying again is allowed and does nothing, so the count stays at before - 1.
    piece.destroy();
    EXPECT_EQ(_UserItem::count(), before - 1);
}

TEST_F(PlayerData, EmptyResultGivesAnEmptyHandle) {
    _UserItem::ptr none = _UserItem::findOne("item_id = %d", -5);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get_id(), -1);
    try {
        (void)none->quality;
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "NULL pointer exception!");
    }
    // Unlike reading a field, save and destroy on an empty handle are quiet; an exception here
    // would fail the test.
    none.save();
    none.destroy();
}

TEST_F(PlayerData, NullColumnsLoadAsZeroAndEmptyText) {
    // Inserted with plain SQL, because creating the record through the model would store its field
    // values where this test needs NULL.
    player().dbExecQuery("INSERT INTO user_equipment (id) VALUES (NULL);");
    auto rows = model::_UserEquipment::find("id = %d", static_cast<int>(sqlite3_last_insert_rowid(player().handle())));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->item_id, 0);
    EXPECT_EQ(rows[0]->category, "");
}

TEST_F(PlayerData, AggregateQueryLoadsIntoAViewRecord) {
    // Two pieces of quality 10 and one of 50 make the groups (10, 2) and (50, 1) expected below.
    addPiece(21, 10);
    addPiece(21, 10);
    addPiece(21, 50);
    // Columns are matched by name, so the rowid and the count are given the names id and num that
    // the record reads.
    auto rows = model::_CountUserItem::findByQuery(
        "SELECT (rowid) as id, item_id, quality, count(*) as num FROM user_item WHERE item_id = 21 "
        "GROUP BY quality ORDER BY quality;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->quality, 10);
    EXPECT_EQ(rows[0]->num, 2);
    EXPECT_EQ(rows[1]->quality, 50);
    EXPECT_EQ(rows[1]->num, 1);
}

TEST_F(PlayerData, MasterIdCacheRunsOneQueryPerId) {
    StatementLog log(master());
    _Item::ptr first = _Item::findOne(7);
    _Item::ptr again = _Item::findOne(7);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first == again);
    EXPECT_EQ(first->name, "Herb");
    EXPECT_FALSE(_Item::findOne(4242));
    EXPECT_FALSE(_Item::findOne(4242));
    // One query for id 7 and one for 4242: a miss is remembered just as a found row is.
    EXPECT_EQ(log.statements.size(), 2u);
}

TEST_F(PlayerData, PlayerFindByIdQueriesEveryTime) {
    const int id = static_cast<int>(addPiece(3, 3).get_id());
    StatementLog log(player());
    _UserItem::findOne(id);
    _UserItem::findOne(id);
    // Player rows change while the game runs, so a repeated lookup by id goes to the database
    // again, unlike the one on master data above.
    EXPECT_EQ(log.statements.size(), 2u);
}

TEST_F(PlayerData, ErrorsCarryTheirMessages) {
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string message;
    };
    // The cases fail at different stages: running a statement, preparing one, loading a row,
    // building an update and saving.
    const std::vector<Case> cases = {
        {"statement error", [] { player().dbExecQuery("UPDATE nowhere SET a = 1;"); },
         "no such table: nowhere"},
        {"prepare error", [] { _UserItem::find("no_such_column = %d", 1); },
         "no such column: no_such_column"},
        {"missing column",
         [] {
             // Provides a row to load; the query below then leaves out user_id, which the record
             // needs.
             addPiece(1, 1);
             _UserItem::findByQuery("SELECT id, item_id FROM user_item;");
         },
         "user_id: column not found in SELECT query results"},
        {"commit without row",
         [] {
             // Nothing has started a row on this update, so there is nothing to commit.
             marrowdin::UpdateBean update("user_item");
             update.commitRow(player(), 1);
         },
         "UpdateVisitor: commit row, but no row started"},
        {"save of a row that is gone",
         [] {
             _UserItem::ptr piece = addPiece(1, 1);
             // Removes the row behind the handle's back. The update in save then matches no row,
             // and that must be reported instead of passing as saved.
             player().dbExecQuery("DELETE FROM user_item WHERE id=" + std::to_string(piece.get_id()) + ";");
             piece.save();
         },
         "rowid mismatch"},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

TEST_F(PlayerData, InsertOverARegisteredIdFailsAndLeavesNoRow) {
    // A handle still held for an id that the next insert will allocate again.
    marrowdin::SQLiteSelect next(player().handle(),
                                 "SELECT seq FROM sqlite_sequence WHERE name = 'user_item';");
    // sqlite_sequence holds the highest id given out for the table, so the next insert gets seq +
    // 1. Without an entry the first id is 1.
    const std::int64_t nextId = next.step() ? next.get_int64(0) + 1 : 1;
    // Registers a record under an id that has no row yet. While this handle is held, an insert
    // that receives the same id runs into it.
    _UserItem::ptr stale = player().loadBean<_UserItem>(nextId);
    const int before = _UserItem::count();
    try {
        addPiece(1, 1);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "bean already exists");
    }
    // The id is known only after the row is inserted, so the failed creation has to take its row
    // back.
    EXPECT_EQ(_UserItem::count(), before);
}

// These tests begin and end their transactions themselves. What they commit stays in the shared
// database, so they use item ids from 500 upward, which TearDown deletes.
class PlayerRollback : public ::testing::Test {
protected:
    void SetUp() override { datatest::Environment::shared().activate(); }
    void TearDown() override {
        // A transaction left open would swallow the clean-up below and spill into the next test.
        EXPECT_FALSE(player().inTransaction());
        player().dbExecQuery("DELETE FROM user_item WHERE item_id >= 500;");
    }
    static Database& player() { return datatest::Environment::shared().player(); }
};

TEST_F(PlayerRollback, RollbackMakesRecordsReadTheirStoredValues) {
    _UserItem stored;
    stored.item_id = 500;
    stored.quality = 10;
    // Created before the transaction begins, so these two rows must outlast its rollback. create
    // copies the values, which lets stored serve again with another item_id.
    _UserItem::ptr kept = _UserItem::create(stored);
    _UserItem::ptr doomed = _UserItem::create(stored);
    _UserItem::ptr inserted;
    {
        Transaction transaction(player());
        kept->quality = 80;
        kept.save();
        doomed.destroy();
        stored.item_id = 501;
        inserted = _UserItem::create(stored);
        transaction.rollback();
    }
    // The saved 80 goes back to 10, and the destroyed record returns with its values. The inserted
    // one has lost its row, so its handle becomes empty.
    EXPECT_EQ(kept->quality, 10);
    ASSERT_TRUE(doomed);
    EXPECT_EQ(doomed->item_id, 500);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(_UserItem::count("item_id = %d", 501), 0);
    // The rolled-back id is handed out again; that must not collide with the stale record.
    stored.item_id = 502;
    EXPECT_TRUE(_UserItem::create(stored));
}

TEST_F(PlayerRollback, RollbackLeavesRecordsTheTransactionDidNotTouch) {
    _UserItem stored;
    stored.item_id = 505;
    stored.quality = 10;
    _UserItem::ptr unrelated = _UserItem::create(stored);
    _UserItem::ptr saved = _UserItem::create(stored);
    unrelated->quality = 44;  // an unsaved change made before the transaction
    {
        Transaction transaction(player());
        saved->quality = 70;
        saved.save();
        transaction.rollback();
    }
    // The transaction did not save this record, so the rollback leaves its pending 44 alone, while
    // the 70 saved inside goes back to 10.
    EXPECT_EQ(unrelated->quality, 44);
    EXPECT_EQ(saved->quality, 10);
    unrelated.save();
    EXPECT_EQ(_UserItem::count("item_id = %d AND quality = %d", 505, 44), 1);
}

TEST_F(PlayerRollback, RollbackUndoesAnInsertSavedAndDestroyedInOneTransaction) {
    _UserItem stored;
    stored.item_id = 506;
    _UserItem::ptr made;
    {
        Transaction transaction(player());
        // Three changes to one record within one transaction. Before it began there was no row, so
        // the rollback must not bring the record back, although the last step was a destroy.
        made = _UserItem::create(stored);
        made->quality = 3;
        made.save();
        made.destroy();
        transaction.rollback();
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(_UserItem::count("item_id = %d", 506), 0);
    EXPECT_EQ(marrowdin::Registry<_UserItem>::instance().find({&player(), made.get_id()}), nullptr);
    // A destroyed record that comes back holds its stored values, not an empty object.
    _UserItem::ptr kept = _UserItem::create(stored);
    kept->quality = 12;
    kept.save();
    {
        Transaction transaction(player());
        kept.destroy();
        transaction.rollback();
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->item_id, 506);
    EXPECT_EQ(kept->quality, 12);
}

TEST_F(PlayerRollback, ThrowingBodyRollsBackAndDiscardsUnsavedChanges) {
    _UserItem stored;
    stored.item_id = 503;
    stored.quality = 10;
    _UserItem::ptr piece = _UserItem::create(stored);
    // The body throws after it has changed data; run rolls back and passes the exception on to the
    // caller.
    EXPECT_THROW(Transaction::run(player(),
                                  [&] {
                                      piece->quality = 55;
                                      piece.save();
                                      // 55 was saved and 66 was not. Both have to go, or the save
                                      // after the rollback would write one of them.
                                      piece->quality = 66;
                                      player().dbExecQuery("INSERT INTO nowhere VALUES (1);");
                                      return true;
                                  }),
                 marrowdin::database_error);
    EXPECT_EQ(piece->quality, 10);
    // Writes the record as the rollback left it, which shows that no discarded value is still
    // waiting to be stored.
    piece.save();
    EXPECT_EQ(_UserItem::count("item_id = %d AND quality = %d", 503, 10), 1);
}

TEST_F(PlayerRollback, FailedRuleRollsBackAndCommitKeeps) {
    _UserItem stored;
    stored.item_id = 504;
    // The body's result decides and is handed on to the caller: false rolls back, as for a game
    // rule that is not met, and true commits.
    EXPECT_FALSE(Transaction::run(player(), [&] {
        _UserItem::create(stored);
        return false;
    }));
    EXPECT_EQ(_UserItem::count("item_id = %d", 504), 0);
    EXPECT_TRUE(Transaction::run(player(), [&] {
        _UserItem::create(stored);
        return true;
    }));
    EXPECT_EQ(_UserItem::count("item_id = %d", 504), 1);
}

TEST_F(PlayerRollback, AfterCommitActionsWaitForTheCommit) {
    std::vector<std::string> ran;
    {
        // Ends without a commit, so its action is dropped and must not run with the later one.
        Transaction transaction(player());
        player().afterCommit([&] { ran.push_back("rolled back"); });
    }
    {
        Transaction transaction(player());
        player().afterCommit([&] { ran.push_back("committed"); });
        EXPECT_TRUE(ran.empty());
        transaction.commit();
    }
    // With no transaction open there is nothing to wait for, and the action runs at once.
    player().afterCommit([&] { ran.push_back("no transaction"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"committed", "no transaction"}));
}

TEST(DatabaseFile, OpensOnlyWithThePassphrase) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "keyed.sqlite3").string();
    {
        Database db(path);
        db.dbExecQuery("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t (v) VALUES ('x');");
    }
    sqlite3* raw = nullptr;
    // No key is given here; opening still succeeds, and the failure comes with the first read.
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The wording comes from the linked SQLite library, so replacing that library can change it.
    EXPECT_STREQ(sqlite3_errmsg(raw), "file is encrypted or is not a database");
    sqlite3_close(raw);

    Database reopened(path);
    marrowdin::SQLiteSelect select(reopened.handle(), "SELECT v FROM t;");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.get_text(0), "x");
    marrowdin::SQLiteSelect sync(reopened.handle(), "PRAGMA synchronous;");
    ASSERT_TRUE(sync.step());
    // SQLite reports the level FULL as 2, which makes it sync to disk at the critical points of a
    // commit.
    EXPECT_EQ(sync.get_int(0), 2);
    marrowdin::SQLiteSelect journal(reopened.handle(), "PRAGMA journal_mode;");
    ASSERT_TRUE(journal.step());
    // In this mode the journal file is removed when a transaction ends.
    EXPECT_EQ(journal.get_text(0), "delete");
}

TEST(DatabaseFile, RefusesFilesItCannotOpenOrDecrypt) {
    testsupport::TempDir dir;
    const std::string plain = (dir.path() / "plain.sqlite3").string();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(plain.c_str(), &raw), SQLITE_OK);
        // Makes SQLite write an unencrypted header; without a statement the file would stay empty
        // and there would be nothing to refuse.
        sqlite3_exec(raw, "CREATE TABLE t (id INTEGER PRIMARY KEY);", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    struct Case {
        std::string path;
        std::string message;
    };
    // The second path lies in a folder that does not exist, and SQLite does not create folders.
    const std::vector<Case> cases = {
        {plain, "database error: file is encrypted or is not a database"},
        {(dir.path() / "missing" / "x.sqlite3").string(), "database error: unable to open database file"},
    };
    for (const Case& c : cases) {
        try {
            // Both errors have to come from the constructor itself, so a caller does not get a
            // Database that fails later.
            Database db(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const marrowdin::database_error& error) {
            EXPECT_EQ(error.what(), c.message) << c.path;
        }
    }
}

}  // namespace
