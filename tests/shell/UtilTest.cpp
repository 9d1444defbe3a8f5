/*
 * Checks the small helpers for money text, time, version numbers and the process-wide store of
 * typed values. Most tests are tables of inputs and expected results. The time tests fix both the
 * time zone and the platform clock, because the code under test reads the present time itself.
 * Clock, time zone, reported server version and stored values are shared by the process, so they
 * are put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Model/GlobalEntity.h"
#include "Util/Util.h"
#include "platform/base/Clock.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Values.h"

namespace {

using util::Util;

TEST(UtilTest, FormatMoney) {
    // The amount is printed without digit grouping and keeps its sign. The last value is above
    // 2147483647 and would not survive a 32-bit integer.
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0 G"}, {1500, "1500 G"}, {-250, "-250 G"}, {9999999999LL, "9999999999 G"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(Util::formatMoney(amount), text) << amount;
}

/// Fixes the time zone (nine hours east of UTC, no daylight saving) and the clock.
class ClockFixture : public ::testing::Test {
protected:
    // In a TZ string the sign counts westwards, so "JST-9" lies nine hours ahead of UTC. The old
    // value is copied because setenv may invalidate the pointer from getenv, and tzset makes the C
    // library read the new setting.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) oldTz_ = tz;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override {
        platform::Clock::useSystemClock();
        // A variable that was not set before must be removed again; setting it to empty text would
        // not be the same state.
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // 2026-12-23 at the given local time (UTC+9).
    static long localTime(int hour, int minute, int second = 0) {
        const long midnightLocal = 1797951600L;  // 2026-12-23 00:00 at UTC+9
        return midnightLocal + hour * 3600L + minute * 60L + second;
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(ClockFixture, GetUnixtimeReadsThePlatformClock) {
    platform::Clock::setUnixTime(localTime(12, 0));
    EXPECT_EQ(Util::getUnixtime(), localTime(12, 0));
    EXPECT_EQ(platform::Clock::localHour(localTime(12, 0)), 12);
}

TEST_F(ClockFixture, CheckElapsedNextHour) {
    struct Case {
        long since;
        long now;
        bool expected;
    };
    // Neither test is enough alone. Elapsed time misses 10:59 to 11:01, where 120 s cross an hour,
    // and comparing hours misses 11:30 to 11:30 a day later. Within one hour 3599 s are not
    // enough, and a negative difference does not count.
    const std::vector<Case> cases = {
        {localTime(10, 59), localTime(11, 1), true},    // the hour changed within two minutes
        {localTime(11, 1), localTime(11, 58), false},   // same hour
        {localTime(11, 0), localTime(11, 59, 59), false},
        {localTime(11, 30), localTime(12, 30), true},   // exactly 3600 s, hour differs
        {localTime(11, 30), localTime(11, 30) + 3600 * 24, true},  // same hour a day later
        {localTime(11, 30), localTime(11, 30) + 3601, true},
        {localTime(11, 50), localTime(11, 10), false},  // clock set back within the hour
    };
    for (const Case& c : cases) {
        // Only the start time is passed in; the function takes the end time from the clock.
        platform::Clock::setUnixTime(c.now);
        EXPECT_EQ(Util::checkElapsedNextHour(c.since), c.expected) << c.since << " -> " << c.now;
    }
}

// Pieces are compared as numbers from left to right, and the first difference decides. A piece
// without digits counts as 0, so "1.x.5" is read as 1.0.5: lower than 1.2.3 but higher than 1.0.3.
// If either whole text has no digits, the answer is false. Huge numbers are clamped to the same
// limit, so in the case with two of them the last piece, 0 against 1, decides.
TEST(UtilTest, VersionComparison) {
    struct Case {
        const char* installed;
        const char* server;
        bool update;
    };
    const std::vector<Case> cases = {
        {"1.2.10", "1.2.9", false},  // numbers, not text
        {"1.10.0", "1.9.5", false},
        {"1.2.3", "2.0.0", true},
        {"1.2.3", "1.3.0", true},
        {"1.2.3", "1.2.4", true},
        {"1.2.3", "1.2.3", false},
        {"2.0.0", "1.9.9", false},
        {"1.2.3", "1.2.3.", false},  // empty last piece
        {"1.2.", "1.2.1", true},
        {"1.2", "1.2.1", true},      // missing pieces count as 0
        {"1", "1.0.0", false},
        {"1.2.3", "", false},        // no digits never asks for an update
        {"", "9.9.9", false},
        {"1.2.3", "x.y.z", false},
        {"1.2.3", "1.x.5", false},   // 1.0.5 is lower
        {"1.0.3", "1.x.5", true},
        {"1.2.3", "99999999999999999999999.0.0", true},  // clamped, no overflow
        {"99999999999999999999999.0.0", "99999999999999999999999.0.1", true},
        // A leading space or "v" must not read the first number as 0.
        {"1.2.3", " 2.0.0", true},
        {"1.2.3", "v2.0.0", true},
        {"v1.2.3", "V1.2.4", true},
        {" 2.0.0", "1.9.9", false},
        {"v2.0.0", "1.9.9", false},
        {"1.2.3", "1.2.4-beta", true},  // trailing text in a piece is ignored
        {"1.2.4", "1.2.4-beta", false},
        {"1.2.3", "1.2.3 ", false},
        {"1.2.3", "1.2 .4", true},
    };
    for (const Case& c : cases) {
        // The installed version comes first; swapping the arguments would reverse the answer.
        EXPECT_EQ(Util::isVersionLower(c.installed, c.server), c.update)
            << c.installed << " vs " << c.server;
    }
}

TEST(UtilTest, AppUpdateUsesTheServerReportedVersion) {
    Util::setServerAppVersion("999.0.0");
    EXPECT_EQ(Util::getServerAppVersion(), "999.0.0");
    // Without a host bridge the installed version is unknown, which must not nag for updates.
    EXPECT_FALSE(Util::isAppUpdate());
    // The reported version is static state, so it is cleared for the tests that follow.
    Util::setServerAppVersion("");
}

class GlobalEntityTest : public ::testing::Test {
protected:
    // The store is static, so values left behind would be visible to later tests.
    void TearDown() override { model::GlobalEntity::removeAllObjects(); }
};

// A typed read answers 0, false or null both for a missing key and for a value of another type, so
// a caller cannot tell the two apart.
TEST_F(GlobalEntityTest, TypedReadsOfMissingOrMismatchedValues) {
    using model::GlobalEntity;
    EXPECT_EQ(GlobalEntity::getObject("cityShopId"), nullptr);
    EXPECT_EQ(GlobalEntity::getIntegerObject("cityShopId"), 0);
    EXPECT_FALSE(GlobalEntity::getBooleanObject("flag"));
    EXPECT_EQ(GlobalEntity::getStringObject("EventScene:script_name"), nullptr);

    // The value comes first and the key second. With two strings, a swapped call would still
    // compile.
    GlobalEntity::setStringObject("event_1", "cityShopId");
    EXPECT_EQ(GlobalEntity::getIntegerObject("cityShopId"), 0);
    EXPECT_FALSE(GlobalEntity::getBooleanObject("cityShopId"));
    EXPECT_STREQ(GlobalEntity::getStringObject("cityShopId"), "event_1");

    // Keys are shared by the types: storing an integer replaces the string under the same key.
    GlobalEntity::setIntegerObject(3, "cityShopId");
    EXPECT_EQ(GlobalEntity::getIntegerObject("cityShopId"), 3);
    EXPECT_EQ(GlobalEntity::getStringObject("cityShopId"), nullptr);
    GlobalEntity::setBooleanObject(true, "flag");
    EXPECT_TRUE(GlobalEntity::getBooleanObject("flag"));
}

TEST_F(GlobalEntityTest, HoldsAndReleasesItsValues) {
    using model::GlobalEntity;
    auto first = platform::makeRef<platform::Integer>(1);
    auto second = platform::makeRef<platform::Integer>(2);
    GlobalEntity::setObject(first.get(), "cityId");
    // One reference is held by the local pointer and one by the store.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Storing the same object under its own key again must neither add a reference nor lose one.
    GlobalEntity::setObject(first.get(), "cityId");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    GlobalEntity::setObject(second.get(), "cityId");
    EXPECT_EQ(first->getReferenceCount(), 1u) << "a replaced value is released";
    EXPECT_EQ(GlobalEntity::getIntegerObject("cityId"), 2);
    GlobalEntity::removeObject("cityId");
    // Removing a key that is already gone does nothing; a second release would take the count of
    // the second value below the 1 expected next.
    GlobalEntity::removeObject("cityId");
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(GlobalEntity::getObject("cityId"), nullptr);
}

}  // namespace
