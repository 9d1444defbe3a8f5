/*
 * Checks that a connection which keeps prepared statements for reuse still answers as if the query
 * were new, and that an exclusive connection gives up its file when it closes or is told to. The
 * KeptStatements tests share a table whose ids 1 to 3 hold a, b and c, and mostly read it through
 * one helper that binds, steps to the end and lets the statement go. The locking test tries a
 * second connection on the same file to see who holds it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "TestPaths.h"

namespace {

using marrowdin::Database;
using marrowdin::SQLiteSelect;
using marrowdin::SqlValue;
using marrowdin::SqlValues;

class KeptStatements : public ::testing::Test {
protected:
    void SetUp() override {
        db_.dbExecQuery(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
            "INSERT INTO t (v) VALUES ('a'); INSERT INTO t (v) VALUES ('b'); INSERT INTO t (v) VALUES ('c');");
    }
    // The statement is released when select goes out of scope, so calling this twice with one text
    // puts reuse to the test. An empty parameter list leaves the placeholders unbound.
    std::vector<std::string> values(const std::string& sql, const SqlValues& parameters = {}) {
        SQLiteSelect select(db_, sql);
        select.bind(parameters);
        std::vector<std::string> out;
        while (select.step()) out.push_back(select.get_text(0));
        return out;
    }

    // The order of these members matters: the folder must exist before the path is built from it,
    // and the path before the database opens it. They are destroyed in reverse, so the connection
    // goes first.
    testsupport::TempDir dir_;
    std::string path_ = (dir_.path() / "kept.sqlite3").string();
    Database db_{path_};
};

TEST_F(KeptStatements, AStatementRunAgainStartsFreshWithoutOldBindings) {
    const std::string sql = "SELECT v FROM t WHERE id = ? OR ? IS NULL ORDER BY id;";
    // With 2 and 0 bound, the test 0 IS NULL is false and only id 2 matches. With nothing bound,
    // NULL IS NULL holds for all three rows, so an old 0 left in place would show as a lone b.
    EXPECT_EQ(values(sql, {SqlValue{std::int64_t{2}}, SqlValue{std::int64_t{0}}}), std::vector<std::string>{"b"});
    // Unbound parameters are NULL again, not the values of the last run.
    EXPECT_EQ(values(sql), (std::vector<std::string>{"a", "b", "c"}));
    {
        // Left after one row of three: the next use still starts at the first row.
        SQLiteSelect partly(db_, "SELECT v FROM t ORDER BY id;");
        ASSERT_TRUE(partly.step());
    }
    EXPECT_EQ(values("SELECT v FROM t ORDER BY id;"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(KeptStatements, TheSameQueryRunWhileItStepsGetsItsOwnStatement) {
    const std::string sql = "SELECT v FROM t ORDER BY id;";
    // Holds the statement for this text while the loop runs. If the inner query were given the
    // same one, it would reset the position of the outer query.
    SQLiteSelect outer(db_, sql);
    std::vector<std::string> seen;
    while (outer.step()) {
        seen.push_back(outer.get_text(0));
        EXPECT_EQ(values(sql).size(), 3u) << "inner run while the outer one is at " << seen.back();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(KeptStatements, ManyDifferentTextsStayCorrectAndTheConnectionCloses) {
    // More distinct texts than the connection keeps: older ones give way, one still in use does not.
    SQLiteSelect held(db_, "SELECT v FROM t ORDER BY id;");
    ASSERT_TRUE(held.step());
    for (int i = 0; i < 300; ++i) {
        // i % 3 + 1 stays within the existing ids, and the i = i part makes 300 different texts
        // without changing the result. For i = 4 the query asks for id 2 and 4 = 4.
        const std::string sql = "SELECT v FROM t WHERE id = " + std::to_string(i % 3 + 1) + " AND " +
                                std::to_string(i) + " = " + std::to_string(i) + ";";
        ASSERT_EQ(values(sql).size(), 1u) << sql;
    }
    // The second step must go on to b. A statement that had been dropped or reset during the loop
    // would fail or start again at a.
    ASSERT_TRUE(held.step());
    EXPECT_EQ(held.get_text(0), "b") << "the held statement kept its place";
}

TEST_F(KeptStatements, ColumnsAreReadAgainAfterTheTableChanges) {
    // SELECT * makes the text stay the same while its set of columns grows, so a column list
    // remembered for this text would be out of date.
    const std::string sql = "SELECT * FROM t WHERE id = 1;";
    // Serves both calls of columnsOf, so the second call has to notice that the two columns found
    // earlier no longer fit.
    marrowdin::LoadBean::Columns own;
    {
        SQLiteSelect select(db_, sql);
        ASSERT_TRUE(select.step());
        EXPECT_EQ(db_.columnsOf(select, own).size(), 2u);
    }
    db_.dbExecQuery("ALTER TABLE t ADD COLUMN extra INTEGER DEFAULT 7;");
    SQLiteSelect select(db_, sql);
    ASSERT_TRUE(select.step());
    const marrowdin::LoadBean::Columns& columns = db_.columnsOf(select, own);
    ASSERT_EQ(columns.size(), 3u);
    const int extra = columns.indexOf("extra");
    ASSERT_GE(extra, 0);
    // The row is older than the column, so it reads the default 7.
    EXPECT_EQ(select.get_int(extra), 7);
}

TEST(DatabaseLocking, AnExclusiveConnectionKeepsOthersOutUntilItCloses) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "locked.sqlite3").string();
    // Asking for the exclusive lock is enough to learn whether another connection holds the file,
    // and the rollback leaves nothing behind. The constructor is inside the try too, so a refusal
    // on opening also counts as false.
    const auto otherWriteSucceeds = [&path] {
        try {
            Database other(path);
            other.dbExecQuery("BEGIN EXCLUSIVE; ROLLBACK;");
            return true;
        } catch (const marrowdin::database_error&) {
            return false;
        }
    };
    struct Case {
        const char* what;
        Database::Locking locking;
        bool othersWhileOpen;
    };
    const Case cases[] = {
        {"normal", Database::Locking::Normal, true},
        {"exclusive", Database::Locking::Exclusive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Database db(path, c.locking);
            // Both rounds use the same file, so the table is already there in the second.
            db.dbExecQuery("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY);");
            // SQLite takes the lock for a write, and in exclusive mode keeps it after the
            // statement ends. The insert makes sure that there has been such a write.
            db.runStatement("INSERT INTO t (id) VALUES (NULL);");
            {
                // Leaves a prepared statement with the connection, which would hinder closing if
                // it were not finalized.
                SQLiteSelect kept(db, "SELECT count(*) FROM t;");
                ASSERT_TRUE(kept.step());
            }
            EXPECT_EQ(otherWriteSucceeds(), c.othersWhileOpen);
        }
        // Closing finalizes the kept statements, so the connection really closes and lets go.
        EXPECT_TRUE(otherWriteSucceeds());
    }
    // A game that stops lets go of its files while its connection stays open and usable.
    Database db(path, Database::Locking::Exclusive);
    db.runStatement("INSERT INTO t (id) VALUES (NULL);");
    EXPECT_FALSE(otherWriteSucceeds());
    db.releaseLocks();
    EXPECT_TRUE(otherWriteSucceeds());
    // One row from either round and the one inserted above make 3. The query also shows that the
    // connection still works after giving up its locks.
    EXPECT_EQ(db.countRows("SELECT count(*) FROM t;"), 3);
}

}  // namespace
