#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/Transaction.h"
#include "Model/_UserItem.h"
#include "platform/files/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// The built template, placed in a fresh writable folder and filled with pieces like a long game.
marrowdin::Database& player() {
    static marrowdin::Database* db = [] {
        std::random_device random;
        static const fs::path writable = fs::temp_directory_path() / ("alchemy-bench-save-" + std::to_string(random()));
        fs::create_directories(writable);
        platform::FileUtils::shared().setSearchPaths({std::string(ALCHEMY_BINARY_DIR) + "/assets/resources-small/"});
        platform::FileUtils::shared().setWritablePath(writable.string() + "/");
        marrowdin::Database& connection = manager::DataManager::sharedManager()->getGameDataConnection();
        connection.dbExecQuery("BEGIN;");
        for (int i = 0; i < 5000; ++i)
            connection.dbExecQuery("INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) "
                                   "VALUES (1, " + std::to_string(1 + i % 40) + ", " + std::to_string(i % 100) +
                                   ", 1700000000, 1700000000);");
        connection.dbExecQuery("COMMIT;");
        return &connection;
    }();
    return *db;
}

// Opening keys the file: the key derivation runs at the first read.
void BM_OpenAndKeyTheSave(benchmark::State& state) {
    const std::string path = player().getPath();
    for (auto _ : state) {
        marrowdin::Database opened(path);
        benchmark::DoNotOptimize(&opened);
    }
}
BENCHMARK(BM_OpenAndKeyTheSave)->Unit(benchmark::kMillisecond);

// What start-up does: open and key, then the quick check, on a new connection each time (so the
// check reads and decrypts every page instead of finding them cached).
void BM_OpenKeyAndCheckTheSave(benchmark::State& state) {
    const std::string path = player().getPath();
    for (auto _ : state) {
        marrowdin::Database opened(path);
        marrowdin::SQLiteSelect check(opened.handle(), "PRAGMA quick_check;");
        check.step();
        benchmark::DoNotOptimize(check.get_text(0));
    }
}
BENCHMARK(BM_OpenKeyAndCheckTheSave)->Unit(benchmark::kMillisecond);

// One saved record rolled back while `range(0)` records of the connection are live: the cost
// must follow the transaction, not the live records.
void BM_RollbackOneSaveWithLiveRecords(benchmark::State& state) {
    marrowdin::Database& db = player();
    std::vector<model::_UserItem::ptr> live = model::_UserItem::findByOrder("id", "0 < id");
    live.resize(static_cast<std::size_t>(state.range(0)));
    model::_UserItem::ptr changed = live.front();
    for (auto _ : state) {
        marrowdin::Transaction transaction(db);
        changed->quality += 1;
        changed.save();
        transaction.rollback();
    }
    state.counters["live"] = static_cast<double>(live.size());
}
BENCHMARK(BM_RollbackOneSaveWithLiveRecords)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The reference: what a rollback used to cost, every live record reading its row again.
void BM_ReloadEveryLiveRecord(benchmark::State& state) {
    marrowdin::Database& db = player();
    std::vector<model::_UserItem::ptr> live = model::_UserItem::findByOrder("id", "0 < id");
    live.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) db.reloadLiveRecords();
    state.counters["live"] = static_cast<double>(live.size());
}
BENCHMARK(BM_ReloadEveryLiveRecord)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
