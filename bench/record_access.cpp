/*
 * Compares record-layer calls with a second way of doing the same work on the same connection:
 * plain SQL for a lookup by id and for 100 makes, an uncached query for the id cache. data()
 * prepares the folders and databases on first use, and the benchmarks take their connections from
 * it. Each loop times the two sides separately with microsecondsOf, sums them for the averages and
 * the ratio, and reports only the record layer's usual path to Google Benchmark through
 * SetIterationTime. RawStatement and RawAlchemy are prepared before the loops, so the plain side
 * is timed without that cost.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_Chara.h"
#include "Model/_Compound.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "platform/files/FileUtils.h"

namespace {

constexpr int kMakes = 100;
constexpr int kSalve = 1;                             // leaf, root and water, one each
constexpr int kMaterials[] = {1, 2, 3};

// Wall time of one call on the steady clock, which clock adjustments cannot turn back. Both sides
// of a comparison go through the same kind of std::function call, so its small cost falls on each.
double microsecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The built small assets and one fresh writable folder for the process (the connections live as
// long as it does).
manager::DataManager& data() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        std::random_device random;
        static const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("alchemy-bench-records-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        // The handler reads the static folder without capturing it. It is registered after that
        // object was built, so at exit it runs before the object is destroyed. The error_code
        // overload reports a failed removal instead of throwing during exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        platform::FileUtils::shared().setSearchPaths({std::string(ALCHEMY_BINARY_DIR) + "/assets/resources-small/"});
        platform::FileUtils::shared().setWritablePath(folder.string() + "/");
        model::_User::checkAndCreate();
    }
    return *manager::DataManager::sharedManager();
}

// A raw statement on the connection's own handle: prepared once, bound, stepped, reset.
class RawStatement {
public:
    // A statement that does not compile aborts the process, so no figure comes from a broken
    // query.
    RawStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) std::abort();
    }
    ~RawStatement() { sqlite3_finalize(statement_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // Steps every row, reading every column as a record would; returns the rows seen.
    int run() {
        int rows = 0, rc = 0;
        // A lookup yields SQLITE_ROW for each row and then SQLITE_DONE; the INSERT, UPDATE and
        // DELETE statements here go straight to SQLITE_DONE and return 0. Another code, such as a
        // busy or constraint error, aborts.
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(statement_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_int64(statement_, c));
        }
        if (rc != SQLITE_DONE) std::abort();
        // A reset makes the statement ready for the next run. Bindings survive it, so callers bind
        // their parameters anew before running again.
        sqlite3_reset(statement_);
        return rows;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// findOne by id of a player record against the raw prepared-and-bound statement on the same
// connection (same SQLCipher file, same pragmas); one of each per iteration.
void BM_FindOneByIdAgainstRawStatement(benchmark::State& state) {
    marrowdin::Database& player = data().getGameDataConnection();
    std::vector<int> ids;
    {
        // The 100 inserts share one transaction and so one commit. Materials cycle 1, 2, 3, 1 and
        // so on, while the second argument runs from 1 to 100.
        marrowdin::Transaction giving(player);
        for (int i = 0; i < 100; ++i)
            ids.push_back(static_cast<int>(model::_UserItem::addItem(kMaterials[i % 3], 1 + i).get_id()));
        giving.commit();
    }
    RawStatement raw(player.handle(), "SELECT * FROM user_item WHERE id=?;");
    double ours = 0, theirs = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        // Walks the 100 ids in a ring, so the 101st iteration is back at ids[0]. Both sides look
        // up the same id.
        const int id = ids[next++ % ids.size()];
        const double us = microsecondsOf([&] { benchmark::DoNotOptimize(model::_UserItem::findOne(id)); });
        ours += us;
        theirs += microsecondsOf([&] { benchmark::DoNotOptimize(raw.bind(1, id).run()); });
        // SetIterationTime takes seconds, so 50 microseconds are passed as 0.00005.
        state.SetIterationTime(us / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["findOne_us"] = ours / n;
    state.counters["raw_us"] = theirs / n;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_FindOneByIdAgainstRawStatement)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);

// A master record found again through the id cache against the query a miss runs.
void BM_IdCacheHitAgainstMiss(benchmark::State& state) {
    marrowdin::Database& master = data().getMasterDataConnection();
    RawStatement first(master.handle(), "SELECT min(id) FROM Chara;");
    int id = 0;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(master.handle(), "SELECT min(id) FROM Chara;", -1, &s, nullptr);
        // On an empty table min(id) still yields one row, holding NULL, which sqlite3_column_int
        // turns into 0.
        if (sqlite3_step(s) == SQLITE_ROW) id = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    // Besides checking that the row exists, this makes the timed findOne calls below repeats of a
    // lookup already done.
    if (!model::_Chara::findOne(id)) {
        state.SkipWithError("no Chara row");
        return;
    }
    double hits = 0, misses = 0;
    for (auto _ : state) {
        const double us = microsecondsOf([&] { benchmark::DoNotOptimize(model::_Chara::findOne(id)); });
        hits += us;
        misses += microsecondsOf([&] {
            benchmark::DoNotOptimize(model::_Chara::findOneWhere("id=?", {marrowdin::SqlValue{std::int64_t{id}}}));
        });
        state.SetIterationTime(us / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["hit_us"] = hits / n;
    state.counters["miss_us"] = misses / n;
    // Misses are on top here, so a value of 20 means a hit costs a twentieth of a miss.
    state.counters["miss_over_hit"] = misses / hits;
}
BENCHMARK(BM_IdCacheHitAgainstMiss)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);

// Raw SQL making the same row changes as 100 makes of the salve: the player's alchemy experience,
// 300 pieces deleted, 100 inserted, the made count and the collection; prepared once, bound, one
// transaction with one COMMIT on the same connection (full sync).
class RawAlchemy {
public:
    explicit RawAlchemy(sqlite3* db)
        : db_(db),
          begin_(db, "BEGIN TRANSACTION;"),
          commit_(db, "COMMIT TRANSACTION;"),
          user_(db, "UPDATE user SET alchemy_exp = alchemy_exp + ?, alchemy_level = ? WHERE id = 1;"),
          remove_(db, "DELETE FROM user_item WHERE id = ?;"),
          insert_(db, "INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) "
                      "VALUES (1, ?, ?, ?, ?);"),
          made_(db, "UPDATE user_compound SET count = count + ?, updated_at = ? WHERE item_id = ?;"),
          collection_(db, "INSERT OR IGNORE INTO user_item_collection (user_id, item_id, created_at) "
                          "VALUES (1, ?, ?);") {}

    // With 300 pieces this runs 300 deletes and 100 inserts between one BEGIN and one COMMIT, so
    // the commit is paid once. `level` is written as given, not worked out from the gained
    // experience, and an id that matches no row deletes nothing.
    void run(const std::vector<std::int64_t>& pieces, int resultItem, int gained, int level) {
        const std::int64_t now = 1798000000;
        begin_.run();
        user_.bind(1, gained).bind(2, level).run();
        for (std::int64_t id : pieces) remove_.bind(1, id).run();
        for (int i = 0; i < kMakes; ++i) insert_.bind(1, resultItem).bind(2, 50).bind(3, now).bind(4, now).run();
        made_.bind(1, kMakes).bind(2, now).bind(3, resultItem).run();
        collection_.bind(1, resultItem).bind(2, now).run();
        commit_.run();
    }

private:
    sqlite3* db_;
    RawStatement begin_, commit_, user_, remove_, insert_, made_, collection_;
};

std::vector<std::int64_t> givePieces(marrowdin::Database& player) {
    std::vector<std::int64_t> ids;
    marrowdin::Transaction giving(player);
    for (int material : kMaterials)
        for (const auto& piece : model::_UserItem::addItems(material, 40, kMakes)) ids.push_back(piece.get_id());
    giving.commit();
    return ids;
}

void BM_ExecAlchemy100AgainstRawSql(benchmark::State& state) {
    marrowdin::Database& player = data().getGameDataConnection();
    model::_Compound::ptr salve = model::_Compound::findOne(kSalve);
    if (!salve) {
        state.SkipWithError("no salve");
        return;
    }
    RawAlchemy raw(player.handle());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        givePieces(player);
        const model::_Compound::MaterialSelection selection = salve->selectMaterials(kMakes, false);
        state.ResumeTiming();
        const double us = microsecondsOf([&] {
            if (!salve->execAlchemy(kMakes, selection, 0)) std::abort();
        });
        ours += us;
        state.PauseTiming();
        // The makes above used up the first 300 pieces, so the raw side gets a batch of its own:
        // 100 of each of the three materials, whose ids it deletes one by one.
        const std::vector<std::int64_t> pieces = givePieces(player);
        model::_User::ptr user = model::_User::get();
        const int level = user->alchemy_level;
        state.ResumeTiming();
        theirs += microsecondsOf([&] { raw.run(pieces, salve->r_id, kMakes * salve->exp, level); });
        state.SetIterationTime(us / 1e6);
        // The raw run changed rows behind the records' backs: read them again.
        state.PauseTiming();
        // An empty transaction, rolled back only for that re-read; the raw changes are already
        // committed and stay.
        marrowdin::Transaction(player).rollback();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["execAlchemy_ms"] = ours / n / 1000;
    state.counters["raw_ms"] = theirs / n / 1000;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_ExecAlchemy100AgainstRawSql)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
