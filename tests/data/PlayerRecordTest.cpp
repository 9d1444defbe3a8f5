/*
 * Runs the player's record and the rules around it against the shared player database, with the
 * clock pinned so that times can be compared exactly. The PlayerRecord tests start from a freshly
 * made row and leave their writes in a transaction that ends without a commit. The PayHistoryGate
 * tests commit for real, collect the reports in a vector and destroy the history and tutorial rows
 * afterwards. Both fixtures change process-wide state, the clock and in one case a report handler,
 * so each TearDown has to put it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "DataTestSupport.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/_AlchemyLevel.h"
#include "Model/_Level.h"
#include "Model/_UpdateSql.h"
#include "Model/_User.h"
#include "Model/_UserExt.h"
#include "Model/_UserPayHistory.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserCompound.h"
#include "Model/_UserTutorial.h"
#include "Util/Server.h"
#include "platform/base/Clock.h"

namespace {

using marrowdin::Database;
using marrowdin::Transaction;
using model::_User;

// Small enough that kNow plus a year, 1731536000, still fits an int, which the case tables below
// use for times.
constexpr int kNow = 1700000000;

/// A player record on a fixed clock, inside a transaction rolled back afterwards.
class PlayerRecord : public ::testing::Test {
protected:
    void SetUp() override {
        datatest::Environment::shared().activate();
        platform::Clock::setUnixTime(kNow);
        // Opened before the DELETE, so that the clearing is undone together with whatever the test
        // writes.
        transaction_.emplace(player());
        // Start from a first run, whatever earlier tests committed.
        player().dbExecQuery(
            "DELETE FROM user; DELETE FROM user_shop_info; DELETE FROM user_ext; DELETE FROM user_tutorial;");
        // The clock must be set by now: the new row takes its created_at from it.
        _User::checkAndCreate();
        user_ = _User::get();
    }
    void TearDown() override {
        // Lets go of the record before its row is rolled back.
        user_ = _User::ptr();
        transaction_.reset();
        platform::Clock::useSystemClock();
    }
    static Database& player() { return datatest::Environment::shared().player(); }

    // Optional, so that SetUp decides when the transaction begins and TearDown when it ends,
    // instead of the fixture's own construction and destruction.
    std::optional<Transaction> transaction_;
    _User::ptr user_;
};

TEST_F(PlayerRecord, FirstRunRecord) {
    ASSERT_TRUE(user_);
    EXPECT_EQ(user_->level, 1);
    EXPECT_EQ(user_->exp, 0);
    EXPECT_EQ(user_->alchemy_level, 1);
    EXPECT_EQ(user_->money, 300);
    EXPECT_EQ(user_->title, 1);
    EXPECT_EQ(user_->pay_item, 1);
    EXPECT_EQ(user_->created_at, kNow);
    EXPECT_EQ(user_->updated_at, kNow);
    EXPECT_EQ(user_->nickname, datatest::kPlayerName);
    EXPECT_EQ(user_->version, 1);
    EXPECT_EQ(user_->getAdventurePower(), datatest::kLevelOnePower);
    // A second call has to find the existing row instead of adding another.
    _User::checkAndCreate();
    EXPECT_EQ(_User::count(), 1);
}

// Each rule runs while the 40 experience just added exists only in memory. If a rule replaced the
// record with the stored row, the gain would be lost before save; the count query then confirms
// that the total reached the table.
TEST_F(PlayerRecord, RulesThatFetchThePlayerRecordKeepItsUnsavedChanges) {
    struct Case {
        const char* name;
        std::function<void()> rule;
    };
    const std::vector<Case> cases = {
        {"tutorial clear", [] { model::_UserTutorial::clear(901); }},
        {"compound count-up", [] { model::_UserCompound::countup(902, 2); }},
    };
    // The running total goes to 40 and then 80, below the 100 where level two begins, so no
    // level-up interferes.
    int exp = 0;
    for (const Case& c : cases) {
        exp += 40;
        user_->addExp(40);
        c.rule();
        EXPECT_EQ(user_->exp, exp) << c.name;
        user_.save();
        EXPECT_EQ(_User::count("exp = %d", exp), 1) << c.name;
    }
}

TEST_F(PlayerRecord, TimesPast2038KeepTheirValue) {
    // 2040: beyond a signed 32-bit count of seconds.
    const std::int64_t later = std::int64_t{2208988800};
    platform::Clock::setUnixTime(static_cast<std::time_t>(later));
    // SetUp already made a row stamped kNow; it has to go, or checkAndCreate would keep it and its
    // old time.
    player().dbExecQuery("DELETE FROM user;");
    _User::checkAndCreate();
    _User::ptr user = _User::get();
    EXPECT_EQ(user->created_at, later);
    EXPECT_EQ(user->getAdventurePower(), datatest::kLevelOnePower);
    ASSERT_TRUE(user->consumeAdventurePower(5));
    // Five points at 120 seconds each make 600.
    EXPECT_EQ(user->ap_recover_at, later + 600);
    EXPECT_EQ(user->getAdventureRecoverTime(), 600);
    EXPECT_EQ(user->getAdventurePower(), datatest::kLevelOnePower - 5);
    user.save();
    player().reloadLiveRecords();
    // Compared again after a save and a reload, so a moment cut to 32 bits on its way through the
    // database would show.
    EXPECT_EQ(_User::get()->ap_recover_at, later + 600);
    // The clock has not moved since the row was made.
    EXPECT_EQ(_User::timeSinceBirth(), 0);
}

// Power follows from ap_recover_at, the moment at which it is full again. Each missing point
// stands for 120 seconds and a started one counts as missing: 1 second left costs one point, 120
// still one, 121 two. The result stays between 0 and full, and the reported wait never exceeds
// full * 120.
TEST_F(PlayerRecord, PowerFollowsTheRecoveryMoment) {
    struct Case {
        const char* name;
        int recoverAt;
        int power;
        int recoverTime;
    };
    const int full = datatest::kLevelOnePower;
    const std::vector<Case> cases = {
        {"past moment", kNow - 500, full, 0},
        {"now", kNow, full, 0},
        {"one second short", kNow + 1, full - 1, 1},
        {"121 seconds rounds up to two points", kNow + 121, full - 2, 121},
        {"exactly one point", kNow + 120, full - 1, 120},
        {"empty", kNow + full * 120, 0, full * 120},
        // A clock set back a year: no wait is longer than a full refill.
        {"far future", kNow + 365 * 86400, 0, full * 120},
    };
    for (const Case& c : cases) {
        user_->ap_recover_at = c.recoverAt;
        EXPECT_EQ(user_->getAdventurePower(), c.power) << c.name;
        EXPECT_EQ(user_->getAdventureRecoverTime(), c.recoverTime) << c.name;
    }
}

TEST_F(PlayerRecord, SpendingPowerMovesTheRecoveryMoment) {
    const int full = datatest::kLevelOnePower;
    // The first spend counts from the present, giving kNow + 600. The second is added to the
    // moment already set, giving kNow + 1200, not counted from the present again.
    ASSERT_TRUE(user_->consumeAdventurePower(5));
    EXPECT_EQ(user_->ap_recover_at, kNow + 600);
    ASSERT_TRUE(user_->consumeAdventurePower(5));
    EXPECT_EQ(user_->ap_recover_at, kNow + 1200);
    EXPECT_EQ(user_->getAdventurePower(), full - 10);

    // With full - 10 points left this asks for one too many. A refusal must leave the moment where
    // it was.
    EXPECT_FALSE(user_->consumeAdventurePower(full - 9));
    EXPECT_EQ(user_->ap_recover_at, kNow + 1200);
    // Subtracting a negative amount would pull the moment closer and so give power away.
    EXPECT_FALSE(user_->consumeAdventurePower(-3));
    EXPECT_EQ(user_->ap_recover_at, kNow + 1200);

    // Of the 1200 seconds 300 pass, which leaves 900; the refill then does not wait for the rest.
    platform::Clock::advance(300);
    EXPECT_EQ(user_->getAdventureRecoverTime(), 900);
    user_->recoverAdventurePower();
    EXPECT_EQ(user_->getAdventurePower(), full);
}

// A threshold belongs to the level it opens: 99 is still level 1 and 100 is level 2. Past the last
// threshold the highest level stays, however large the experience.
TEST_F(PlayerRecord, LevelLookupAtAndBetweenThresholds) {
    struct Case {
        int exp;
        int level;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {600, 4}, {99999999, 4}}) {
        model::_Level::ptr row = model::_Level::findCurrentLevel(c.exp);
        ASSERT_TRUE(row) << c.exp;
        EXPECT_EQ(row->level, c.level) << c.exp;
    }
    for (const Case& c : std::vector<Case>{{0, 1}, {49, 1}, {50, 2}, {150, 3}, {1000, 3}}) {
        model::_AlchemyLevel::ptr row = model::_AlchemyLevel::findCurrentLevel(c.exp);
        ASSERT_TRUE(row) << c.exp;
        EXPECT_EQ(row->level, c.level) << c.exp;
    }
    // Below the first threshold there is no row, so callers get an empty handle.
    EXPECT_FALSE(model::_Level::findCurrentLevel(-1));
}

TEST_F(PlayerRecord, ALevelUpRefillsPowerAndAnAlchemyLevelDoesNot) {
    ASSERT_TRUE(user_->consumeAdventurePower(10));
    // 200 passes the alchemy threshold of 150, hence level 3, while the ten spent points stay
    // spent.
    user_->addAlchemyExp(200);
    EXPECT_EQ(user_->alchemy_level, 3);
    EXPECT_EQ(user_->getAdventurePower(), datatest::kLevelOnePower - 10);

    user_->addExp(datatest::kLevelTwoExp - 1);
    EXPECT_EQ(user_->level, 1);
    EXPECT_EQ(user_->getAdventurePower(), datatest::kLevelOnePower - 10);
    // The single point that completes the threshold raises the level, and power jumps to the new
    // maximum, wiping out the ten points spent above.
    user_->addExp(1);
    EXPECT_EQ(user_->level, 2);
    EXPECT_EQ(user_->getAdventureMaxPower(), datatest::kLevelTwoPower);
    EXPECT_EQ(user_->getAdventurePower(), datatest::kLevelTwoPower);
}

TEST_F(PlayerRecord, ExperienceAndBalancesStayInRange) {
    user_->exp = 99999990;
    // The plain int sum would overflow here, so the limit has to be applied without computing it
    // in an int first.
    user_->addExp(INT_MAX);
    EXPECT_EQ(user_->exp, _User::kMaxExp);
    user_->addExp(INT_MIN);
    EXPECT_EQ(user_->exp, 0);
    user_->alchemy_exp = 99999990;
    user_->addAlchemyExp(20);
    EXPECT_EQ(user_->alchemy_exp, _User::kMaxExp);

    // The first-run balance of 300 plus INT_MAX must stop at INT_MAX instead of wrapping to a
    // negative balance.
    user_->addMoney(INT_MAX);
    EXPECT_EQ(user_->money, INT_MAX);
    user_->addMoney(-100);
    EXPECT_EQ(user_->money, INT_MAX - 100);
    user_->pay_item = INT_MAX - 1;
    user_->addPayItem(5, model::PayHistory::MissionReward);
    EXPECT_EQ(user_->pay_item, INT_MAX);
}

TEST_F(PlayerRecord, CanPayItem) {
    struct Case {
        int balance;
        int n;
        bool can;
    };
    // Zero and negative amounts are refused even when the balance would cover them.
    for (const Case& c : std::vector<Case>{{1, 0, false}, {1, -1, false}, {1, 1, true}, {1, 2, false}, {0, 0, false}}) {
        user_->pay_item = c.balance;
        EXPECT_EQ(user_->canPayItem(c.n), c.can) << c.balance << " " << c.n;
    }
    user_->pay_item = 1;
    EXPECT_FALSE(user_->consumePayItem(2, model::PayHistory::PowerRefill));
    EXPECT_EQ(user_->pay_item, 1);
}

TEST_F(PlayerRecord, UpdateStatementsNewerThanAVersion) {
    EXPECT_TRUE(model::_UpdateSql::isUpdate(1));
    EXPECT_TRUE(model::_UpdateSql::isUpdate(2));
    EXPECT_FALSE(model::_UpdateSql::isUpdate(3));
    std::vector<int> ids;
    for (const auto& row : model::_UpdateSql::get(1)) ids.push_back(row->id);
    // Compared as a list, so get has to return the rows in this order as well as the right ones.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model::_UpdateSql::get(2).size(), 2u);
}

TEST_F(PlayerRecord, ShopAndExtensionRowsAreMadeOnce) {
    model::_UserShopInfo::checkAndCreate();
    model::_UserShopInfo::checkAndCreate();
    ASSERT_EQ(model::_UserShopInfo::count(), 1);
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    EXPECT_EQ(shop->shop_level, 1);
    EXPECT_EQ(shop->enough_stock_item, 1);
    EXPECT_EQ(shop->check_sell_time, kNow);
    EXPECT_EQ(shop->prev_sell_time, kNow);
    EXPECT_EQ(shop->total_price, 0);
    EXPECT_EQ(shop->user_id, user_.get_id());

    // No create call comes first: get makes the row itself, and the second get must return the
    // same record.
    model::_UserExt::ptr ext = model::_UserExt::get();
    EXPECT_TRUE(ext == model::_UserExt::get());
    EXPECT_EQ(model::_UserExt::count(), 1);
    EXPECT_EQ(ext->data_saved_at, kNow);
    EXPECT_FALSE(ext->canSave());
    // The wait is 43200 seconds, twelve hours, and ends exactly on that second: 43199 is too
    // early, one more is enough.
    platform::Clock::advance(43199);
    EXPECT_FALSE(ext->canSave());
    platform::Clock::advance(1);
    EXPECT_TRUE(ext->canSave());
}

TEST_F(PlayerRecord, TutorialClearIsSeenAtOnce) {
    // Asked before the clear on purpose: an answer of false remembered here must not outlive it.
    EXPECT_FALSE(model::_UserTutorial::isClear(9));
    model::_UserTutorial::clear(9);
    EXPECT_TRUE(model::_UserTutorial::isClear(9));
    model::_UserTutorial::clear(9);
    EXPECT_EQ(model::_UserTutorial::count("tutorial_id = %d", 9), 1);
}

/// Pay history and server reports need real commits; the rows they make are removed afterwards.
class PayHistoryGate : public ::testing::Test {
protected:
    void SetUp() override {
        datatest::Environment::shared().activate();
        platform::Clock::setUnixTime(kNow);
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        util::Server::setPayHistoryHandler([this](int kind, int num) { reports.push_back({kind, num}); });
        // Adds a row only when there is none. TearDown leaves that row in place, which
        // PlayerRecord allows for by deleting it in its own SetUp.
        _User::checkAndCreate();
    }
    void TearDown() override {
        util::Server::setPayHistoryHandler(nullptr);
        // Through the records, so the remembered tutorial row forgets its clear as well.
        for (auto& row : model::_UserPayHistory::find()) row.destroy();
        for (auto& row : model::_UserTutorial::find("tutorial_id = %d", 14)) row.destroy();
        platform::Clock::useSystemClock();
    }
    static Database& player() { return datatest::Environment::shared().player(); }

    // Makes one spend and one gain in a single transaction. Without commit, leaving the function
    // undoes both. A failed ASSERT here ends only this helper, not the test that called it.
    void spendAndEarn(bool commit) {
        Transaction transaction(player());
        _User::ptr user = _User::get();
        // Set directly, so the spend succeeds whatever balance earlier tests left; 5 - 1 + 3
        // leaves 7.
        user->pay_item = 5;
        ASSERT_TRUE(user->consumePayItem(1, model::PayHistory::PowerRefill));
        user->addPayItem(3, model::PayHistory::EnemyReward);
        user.save();
        if (commit) transaction.commit();
    }

    // Kind and amount of each report, in order of arrival.
    std::vector<std::pair<int, int>> reports;
};

// Even a committed change leaves no history row and no report while tutorial 14 is not cleared.
TEST_F(PayHistoryGate, NothingIsRecordedBeforeTutorial14) {
    spendAndEarn(true);
    EXPECT_EQ(model::_UserPayHistory::count(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PayHistoryGate, ChangesAreRecordedAndReportedAfterTheCommit) {
    model::_UserTutorial::clear(14);
    // The run without a commit comes first and reports is not emptied afterwards, so the exact
    // match below also shows that nothing from it was held back and sent later.
    spendAndEarn(false);
    EXPECT_EQ(model::_UserPayHistory::count(), 0);
    EXPECT_TRUE(reports.empty());

    spendAndEarn(true);
    // The two changes stay separate instead of being netted to +2: kind 3 with -1 is the power
    // refill, kind 7 with 3 the enemy reward.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{3, -1}, {7, 3}}));
    // Ordering by id gives the order of insertion, so the spend is rows[0].
    auto rows = model::_UserPayHistory::findByOrder("id", "created_at = %d", kNow);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->type, 3);
    EXPECT_EQ(rows[0]->num, -1);
    EXPECT_EQ(rows[1]->type, 7);
    EXPECT_EQ(rows[1]->num, 3);
}

}  // namespace
