/*
 * Measures the sales update run on entering the shop after a minute and after a year away, with a
 * nearly empty write transaction for comparison. Each timed pass refills the shop tables, moves
 * the clock forward and times one update; the refill and the count of sold units run with the
 * timer paused. The year case also checks that the stock sold out and that collecting the money
 * stops at the largest int. The passes share one database and one clock, so fillShop() puts both
 * back each time.
 */
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/MyShopSales.h"
#include "Model/_Item.h"
#include "Model/_User.h"
#include "Model/_UserShopInfo.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"

namespace {

// A fixed start makes runs repeatable, and a year later is 1,831,536,000, which still fits a
// signed 32-bit number.
constexpr std::int64_t kStart = 1'800'000'000;
constexpr std::int64_t kYear = 365 * 86400LL;
// Eight kinds, the display room of the highest level, from 30 s to 90 s a unit.
constexpr int kKinds[] = {1, 2, 3, 4, 5, 20, 21, 30};

marrowdin::Database& db() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

// A full shop at the highest level: every kind on display with its stock, nothing sold yet.
void fillShop(int unitsPerKind) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        std::random_device random;
        static const std::filesystem::path writable =
            std::filesystem::temp_directory_path() / ("alchemy-bench-" + std::to_string(random()));
        std::filesystem::create_directories(writable);
        // Both paths are set before the records are made, so that the player's data goes into the
        // new folder.
        platform::FileUtils::shared().setSearchPaths({std::string(ALCHEMY_BINARY_DIR) + "/assets/resources-small/"});
        platform::FileUtils::shared().setWritablePath(writable.string() + "/");
        platform::Clock::setUnixTime(kStart);
        model::_User::checkAndCreate();
        model::_UserShopInfo::checkAndCreate();
    }
    // The previous pass left the clock at its own elapsed time.
    platform::Clock::setUnixTime(kStart);
    marrowdin::Transaction filling(db());
    db().dbExecQuery("DELETE FROM user_shop_item; DELETE FROM user_shop_item_category;");
    // The total starts 247 below INT_MAX (2147483647 - 2147483400), so takings above 247 are
    // enough to reach the limit that the year case checks.
    db().dbExecQuery("UPDATE user_shop_info SET shop_level = 3, total_price = 2147483400, total_num = 0;");
    for (int itemId : kKinds) {
        // The first sale of a kind falls due one sell_time after the start. With 30 s that is
        // 1,800,000,030, inside the minute case; with 90 s it is 1,800,000,090, after it.
        const int sellTime = model::_Item::findOne(itemId)->sell_time;
        db().dbExecQuery("INSERT INTO user_shop_item_category (user_id, item_id, next_sell_time, created_at, updated_at) "
                         "VALUES (1, " + std::to_string(itemId) + ", " + std::to_string(kStart + sellTime) + ", " +
                         std::to_string(kStart) + ", " + std::to_string(kStart) + ");");
        // Joining the units gives one INSERT per kind instead of one per unit. It needs at least
        // one unit, since VALUES without a row is not valid SQL.
        std::string rows;
        for (int i = 0; i < unitsPerKind; ++i) {
            if (!rows.empty()) rows += ",";
            rows += "(0, 1, " + std::to_string(itemId) + ", 50, 0, 0, " + std::to_string(kStart) + ", " +
                    std::to_string(kStart) + ")";
        }
        db().dbExecQuery("INSERT INTO user_shop_item (user_item_id, user_id, item_id, quality, is_sold, price, "
                         "created_at, updated_at) VALUES " + rows + ";");
    }
    filling.commit();
}

// Entering the shop `elapsed` seconds after it was stocked: the sales update it runs.
void enterAfter(benchmark::State& state, std::int64_t elapsed) {
    int sold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillShop(static_cast<int>(state.range(0)));
        platform::Clock::setUnixTime(kStart + elapsed);
        state.ResumeTiming();
        model::MyShopSales::updateSellItem(kStart + elapsed, 0);
        state.PauseTiming();
        sold = db().countRows("SELECT count(*) FROM user_shop_item WHERE is_sold = 1;");
        state.ResumeTiming();
    }
    state.counters["sold"] = sold;
}

// The reference: one empty write transaction on the player connection.
void BM_EmptyTransaction(benchmark::State& state) {
    fillShop(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        marrowdin::Transaction transaction(db());
        // Assigning the column to itself issues a write but leaves the shop's data as it was.
        db().dbExecQuery("UPDATE user_shop_info SET updated_at = updated_at;");
        transaction.commit();
    }
}

void BM_EnterAfterAMinute(benchmark::State& state) { enterAfter(state, 60); }
void BM_EnterAfterAYear(benchmark::State& state) {
    // The tables still hold the last pass when this returns, so the check below sees its result.
    // At 90 s a unit a year has room for 350,400 sales, far above the largest stock of 500, and
    // with 100 units per kind 800 sold rows are expected.
    enterAfter(state, kYear);
    // Every unit sold once; collecting them must stop the totals at the top.
    if (db().countRows("SELECT count(*) FROM user_shop_item WHERE is_sold = 1;") !=
        static_cast<int>(state.range(0)) * static_cast<int>(std::size(kKinds))) {
        state.SkipWithError("a year away did not sell the whole stock exactly once");
        return;
    }
    model::MyShopSales::processItemSelling();
    if (model::_UserShopInfo::get()->total_price != INT_MAX) state.SkipWithError("the takings did not stop at the top");
}

}  // namespace

// The argument is the units in stock per kind on display.
BENCHMARK(BM_EmptyTransaction)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterAfterAMinute)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterAfterAYear)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
