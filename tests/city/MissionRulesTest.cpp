/*
 * Checks when a mission opens, may be accepted and counts as cleared. The tests write rows
 * straight into the player's database or move the test clock, then ask a `_Mission` again, so the
 * answers have to follow the current rows and time. Missions are fetched by fixed ids, which ties
 * the expected values to the master data behind those ids.
 */
#include <string>
#include <vector>

#include "CityFixture.h"
#include "Model/_Mission.h"
#include "Model/_UserMission.h"

namespace citytest {
namespace {

using model::_Mission;

class MissionRulesTest : public CityTest {};

TEST_F(MissionRulesTest, ATimeMissionOpensAnHourAfterTheStartAndStaysOpen) {
    _Mission::ptr soon = _Mission::findOne(9);
    ASSERT_TRUE(soon);
    struct Case {
        long after;
        bool open;
    };
    // The cases sit on both sides of the border: closed at 3599 s, open at 3600 s. 400000 s shows
    // that no closing time applies to this mission.
    for (const Case& c : std::vector<Case>{{0, false}, {3599, false}, {3600, true}, {400000, true}}) {
        setClock(kNow + c.after);
        EXPECT_EQ(soon->isOpend(), c.open) << c.after << " s after the start";
    }
}

TEST_F(MissionRulesTest, ATimeWindowClosesAtItsEnd) {
    // The window is counted from the user's creation time, so pinning it to `kNow` makes the
    // offsets below exact.
    runSql("UPDATE user SET created_at = " + std::to_string(kNow) + ";");
    // Dereferencing copies the mission, so the window values set here do not reach the object
    // `findOne` handed out.
    _Mission window = *_Mission::findOne(9);
    window.open_value1 = 10;
    window.open_value2 = 100;
    // The window includes its start and excludes its end: 10 and 99 are open, 9 and 100 closed.
    for (const auto& [after, open] : std::vector<std::pair<long, bool>>{{9, false}, {10, true}, {99, true}, {100, false}}) {
        setClock(kNow + after);
        EXPECT_EQ(window.isOpend(), open) << after;
    }
}

TEST_F(MissionRulesTest, AMissionMissionOpensOnlyOnceEachPrerequisiteWasCleared) {
    // The same object is asked after each change of `user_mission`, so an answer remembered from
    // an earlier call would fail here.
    _Mission::ptr after = _Mission::findOne(8);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->isOpend());
    runSql("INSERT INTO user_mission (user_id, mission_id, received, cleared, clear_count) VALUES (1, 5, 1, 1, 1);");
    EXPECT_FALSE(after->isOpend()) << "mission 7 is still to be cleared";
    runSql("INSERT INTO user_mission (user_id, mission_id, received, cleared, clear_count) VALUES (1, 7, 1, 0, 0);");
    EXPECT_FALSE(after->isOpend()) << "accepted is not cleared";
    runSql("UPDATE user_mission SET clear_count = 1, cleared = 1 WHERE mission_id = 7;");
    EXPECT_TRUE(after->isOpend());
}

TEST_F(MissionRulesTest, AcceptingFollowsThePlayerRow) {
    struct Case {
        const char* row;  // received, cleared, received_reward, clear_count; null: no row
        int missionId;
        bool canReceive;
        bool received;
        bool open;
    };
    // Mission 5 can be done once and mission 10 again: after "1, 1, 1, 1" the first is closed
    // while the second can be accepted. The last case keeps a repeated mission in progress, since
    // `cleared` is 0 although `clear_count` is 3.
    const std::vector<Case> cases = {
        {nullptr, 5, true, false, true},
        {"0, 0, 0, 0", 5, true, false, true},
        {"1, 0, 0, 0", 5, false, true, true},
        {"1, 1, 1, 1", 5, false, false, false},
        {"1, 1, 1, 1", 10, true, false, true},
        {"1, 0, 0, 3", 10, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row ? c.row : "no row") + " mission " + std::to_string(c.missionId));
        runSql("DELETE FROM user_mission;");
        if (c.row)
            runSql(std::string("INSERT INTO user_mission (user_id, mission_id, received, cleared, received_reward, "
                               "clear_count) VALUES (1, ") +
                   std::to_string(c.missionId) + ", " + c.row + ");");
        _Mission::ptr mission = _Mission::findOne(c.missionId);
        EXPECT_EQ(mission->canReceive(), c.canReceive);
        EXPECT_EQ(mission->isReceived(), c.received);
        EXPECT_EQ(mission->isOpend(), c.open);
    }
}

TEST_F(MissionRulesTest, OrdersCountOnlyPiecesOfTheMinimumQualityAndEveryOrderOfFour) {
    _Mission::ptr hides = _Mission::findOne(5);
    give(12, {30, 30, 30});
    // Three pieces of quality 30 count as 0. The final count of 2 therefore comes from the pieces
    // of 40 and 55, and one of them alone does not fulfil the order.
    EXPECT_EQ(hides->getOrders().front()->haveCount(), 0);
    EXPECT_FALSE(hides->isCleared());
    give(12, {40});
    EXPECT_FALSE(hides->isCleared());
    give(12, {55});
    EXPECT_EQ(hides->getOrders().front()->haveCount(), 2);
    EXPECT_TRUE(hides->isCleared());

    _Mission::ptr big = _Mission::findOne(11);
    give(3, {10, 10});
    clearTutorial(9);
    // Pieces of item 12 are left from the first half and would already fulfil the fourth order.
    runSql("DELETE FROM user_item WHERE item_id = 12;");
    EXPECT_FALSE(big->isCleared()) << "the fourth order counts too";
    give(12, {1});
    EXPECT_TRUE(big->isCleared());

    _Mission noOrders = *hides;
    // The orders belong to the mission id, so the copy has none. A plain "no order is unmet" test
    // would wrongly call it cleared.
    noOrders.id = 999;
    EXPECT_FALSE(noOrders.isCleared()) << "a mission without orders is never fulfilled";
}

TEST_F(MissionRulesTest, TimesAreKeptBeyond32Bits) {
    // Above 2^32 = 4294967296, so both signed and unsigned 32-bit storage would lose part of it.
    const long later = 5000000000L;
    setClock(later);
    model::_UserMission::add(5, 1, 0);
    EXPECT_EQ(model::_UserMission::get(5)->created_at, later);
}

}  // namespace
}  // namespace citytest
