/*
 * Checks what granting a reward writes to the player's database. Tests grant through RewardData,
 * or through the mission and enemy records, and then count rows by SQL or compare full snapshots
 * from before and after. Whether canReceive agrees is checked apart, because the two can differ:
 * the placeholder kinds are receivable and yet write nothing. The fixture supplies a new player
 * for each test that touches the database; the merging of item counts is tested on plain values
 * without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Model/RewardData.h"
#include "Model/_EnemyReward.h"
#include "Model/_MissionReward.h"
#include "Model/_User.h"
#include "RewardFixture.h"

namespace rewardtest {
namespace {

using model::PayHistory;
using model::RewardData;

class RewardGrant : public RewardTest {
protected:
    // Fixes the pay history kind, which matters for magic stones alone; the tests on that kind
    // call add() on the records instead.
    static void grant(const RewardData& reward) { reward.grant(PayHistory::MissionReward); }
    static int money() { return model::_User::get()->money; }
    static int payItem() { return model::_User::get()->pay_item; }
};

// Each kind granted twice on the encrypted player database: what the first grant writes, and that
// the unlock kinds write nothing the second time.
TEST_F(RewardGrant, EveryKindWritesItsPlayerRowsAndUnlocksOnlyOnce) {
    struct Case {
        RewardData reward;
        std::string countSql;        // rows the grant adds
        int afterFirst, afterSecond;
        bool receivableAfter;        // canReceive once granted
    };
    // An item writes one row for each piece, so value2 = 4 gives 4 rows and then 8, with value3 as
    // the quality. The other kinds are unlocks: one row after the first grant, still one after the
    // second, and no longer receivable.
    const std::vector<Case> cases = {
        {{"item", 3, 4, 40}, "SELECT count(*) FROM user_item WHERE item_id = 3 AND quality = 40", 4, 8, true},
        {{"companion", 1, 3}, "SELECT count(*) FROM user_companion WHERE companion_id = 1", 1, 1, false},
        {{"shop_item_ext", 8}, "SELECT count(*) FROM User_City_Shop_Item WHERE city_shop_item_id = 8", 1, 1, false},
        {{"city_object", 2}, "SELECT count(*) FROM user_city_object WHERE city_object_id = 2", 1, 1, false},
        {{"map_object", 5}, "SELECT count(*) FROM user_map_object WHERE map_object_id = 5", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.type);
        EXPECT_TRUE(c.reward.canReceive());
        grant(c.reward);
        EXPECT_EQ(rowCount(c.countSql), c.afterFirst);
        // Taken between the two grants, so it holds the first unlock and shows any change made by
        // the second.
        const std::string once = snapshot();
        grant(c.reward);
        EXPECT_EQ(rowCount(c.countSql), c.afterSecond);
        EXPECT_EQ(c.reward.canReceive(), c.receivableAfter);
        // Items are left out because a second grant is meant to add rows.
        if (!c.reward.isItem()) {
            EXPECT_EQ(snapshot(), once) << "a second unlock changed the player's data";
        }
    }
}

TEST_F(RewardGrant, UnlockRowsHoldTheirStartingValues) {
    // Map object 5 stands for dungeon 1, which has areas 1 and 2, while map object 1 is a town.
    // Granting both lets the area count below show that one area was added in all. The timestamps
    // expected are the fixture's fixed clock.
    grant({"companion", 1, 3});
    grant({"shop_item_ext", 8});
    grant({"city_object", 2});
    grant({"map_object", 5});
    grant({"map_object", 1});
    // Experience is the total the level starts at.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_companion WHERE companion_id = 1 AND level = 3 AND exp = 30 "
                       "AND in_adventure = 0 AND created_at = 1700000000 AND updated_at = 1700000000"),
              1);
    // The shop, item and starting stock come from the master row of shop item 8: shop 1, item 2
    // and a first_num of 4.
    EXPECT_EQ(rowCount("SELECT count(*) FROM User_City_Shop_Item WHERE city_shop_item_id = 8 AND city_shop_id = 1 "
                       "AND item_id = 2 AND num = 4 AND count = 0 AND is_new = 1 AND created_at = 1700000000"),
              1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_city_object WHERE city_object_id = 2 AND is_new = 1 "
                       "AND is_info = 0 AND is_close = 0 AND created_at = 1700000000 AND updated_at = 1700000000"),
              1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_map_object WHERE map_object_id = 5 AND is_new = 1 AND is_info = 0"), 1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_map_object WHERE map_object_id = 1 AND is_new = 0"), 1)
        << "the first town is never news";
    // A dungeon brings its first area only; a town brings none.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_area"), 1);
    // Area 1 is the one with area_index 1; it starts new, uncleared and with no adventure running.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_area WHERE area_id = 1 AND dungeon_id = 1 AND is_new = 1 "
                       "AND clear_count = 0 AND in_adventure = 0"),
              1);
}

TEST_F(RewardGrant, AKnownDungeonStillGivesItsFirstAreaWhenThatIsMissing) {
    grant({"map_object", 5});
    // Leaves the dungeon known but its area gone, a state the grant has to complete.
    runSql("DELETE FROM user_area;");
    // canReceive looks at the map object and not at the area, so it says no although the next
    // grant still adds a row.
    EXPECT_FALSE(RewardData("map_object", 5).canReceive());
    grant({"map_object", 5});
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_area WHERE area_id = 1"), 1);
    // The repair must not add the map object a second time.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_map_object"), 1);
}

TEST_F(RewardGrant, MoneyAndMagicStonesAddUpAndStayStored) {
    // Results are compared as differences, so the test does not depend on what a new player starts
    // with.
    const int startMoney = money();
    const int startStones = payItem();
    grant({"money", 1500});
    grant({"money", 1500});
    grant({"magic_item", 5});
    EXPECT_EQ(money(), startMoney + 3000);
    EXPECT_EQ(payItem(), startStones + 5);
    // Read again by SQL, because the user object alone would not show that the new sums reached
    // the table.
    EXPECT_EQ(rowCount("SELECT money FROM user"), startMoney + 3000);
    EXPECT_EQ(rowCount("SELECT pay_item FROM user"), startStones + 5);
    EXPECT_TRUE(RewardData("money", 1).canReceive());
    EXPECT_TRUE(RewardData("magic_item", 1).canReceive());
}

// The two reward tables are rewards themselves; their grants label magic stones by where they came from.
TEST_F(RewardGrant, MissionAndEnemyRecordsGrantWithTheirPayHistoryKind) {
    // Has to come before the grants, or the history rows counted below would not be written.
    clearPayHistoryTutorial();
    const int startStones = payItem();
    const model::_MissionReward::list missionRewards = model::_MissionReward::findByOrder("id", "mission_id = %d", 7);
    ASSERT_EQ(missionRewards.size(), 2u);
    // Mission 7 has two rewards, 5 magic stones and two of item 3, so this loop covers a stone
    // grant and an item grant.
    for (const auto& reward : missionRewards) reward->add();
    const model::_EnemyReward::list drops = model::_EnemyReward::find("enemy_id = %d", 4);
    ASSERT_EQ(drops.size(), 1u);
    // A record can be used as a plain RewardData and keeps its kind and amount.
    const RewardData asValue = *drops.front();
    EXPECT_TRUE(asValue.isMagicItem());
    EXPECT_EQ(asValue.getMagicItemNum(), 5);
    drops.front()->add();

    // 5 stones from the mission and 5 from the enemy.
    EXPECT_EQ(payItem(), startStones + 10);
    // Both history rows hold the same amount, so the type is what tells them apart; one row under
    // each type shows that the two sources were not mixed up.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_pay_history WHERE type = 6 AND num = 5"), 1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_pay_history WHERE type = 7 AND num = 5"), 1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE item_id = 3 AND quality = 20"), 2);
}

// Rewards that give nothing: the placeholders, a kind outside the nine, and ids or levels the game
// data does not have.
TEST_F(RewardGrant, RewardsThatGiveNothingLeaveThePlayerAsHeWas) {
    // "Item" shows that the kind is matched with its case. Item 1 exists, but counts of 0 and -3
    // give nothing. Companion 2 exists as well, but level 50 lies beyond the five levels in the
    // master data.
    const std::vector<RewardData> cases = {
        {"fairy", 1, 3},         {"shop_ext", 0},        {"gem", 1, 1},          {"", 1},
        {"Item", 1, 1},          {"item", 999, 2, 10},   {"item", 1, 0, 10},     {"item", 1, -3, 10},
        {"companion", 99, 1},    {"companion", 2, 50},   {"shop_item_ext", 99}, {"city_object", 99},
        {"map_object", 99},
    };
    const std::string before = snapshot();
    for (const RewardData& reward : cases) {
        SCOPED_TRACE(reward.type + " " + std::to_string(reward.value1));
        grant(reward);
        // Compared after each grant and not once at the end, so the trace names the reward that
        // changed something.
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_TRUE(RewardData("fairy", 1).canReceive());
    EXPECT_TRUE(RewardData("shop_ext", 0).canReceive());
    EXPECT_FALSE(RewardData("gem", 1).canReceive()) << "a kind that grants nothing is nothing to receive";
}

TEST_F(RewardGrant, AnAlreadyOwnedCompanionIsNotReceivableAndKeepsItsLevel) {
    grant({"companion", 1, 2});
    // Asks for a higher level than the owned one, so a grant that overwrote the row would show as
    // 5.
    const RewardData again("companion", 1, 5);
    EXPECT_FALSE(again.canReceive());
    grant(again);
    EXPECT_EQ(rowCount("SELECT level FROM user_companion WHERE companion_id = 1"), 2);
    EXPECT_TRUE(RewardData("companion", 2, 1).canReceive());
}

// Needs no player or database, as addItemNum works on the value alone; hence TEST without the
// fixture.
TEST(RewardValue, ItemCountsMergeOnlyForItems) {
    RewardData item("item", 3, 3, 10);
    item.addItemNum(2);
    EXPECT_EQ(item.getItemNum(), 5);
    // For money value2 is not a count, so it must stay 3 and not become 5.
    RewardData money("money", 100, 3);
    money.addItemNum(2);
    EXPECT_EQ(money.value2, 3);
    // 2147483000 + 1000 is 2147484000, which is 353 above the largest int. The sum has to be
    // limited before it is stored, or it would overflow.
    RewardData big("item", 3, 2147483000);
    big.addItemNum(1000);
    EXPECT_EQ(big.getItemNum(), 2147483647) << "a merged count stops at the top of the range";
}

// Ids overlap between kinds: item 2 exists, but a money reward with value 2 must not find it, and
// city_object 8 must not find shop item 8.
TEST_F(RewardGrant, MasterRecordsComeOnlyWithTheirOwnKind) {
    EXPECT_TRUE(RewardData("item", 2).getItem());
    EXPECT_FALSE(RewardData("money", 2).getItem());
    EXPECT_FALSE(RewardData("item", 999).getItem());
    EXPECT_TRUE(RewardData("companion", 1).getCompanion());
    EXPECT_FALSE(RewardData("item", 1).getCompanion());
    EXPECT_TRUE(RewardData("shop_item_ext", 8).getCityShopItem());
    EXPECT_FALSE(RewardData("city_object", 8).getCityShopItem());
}

}  // namespace
}  // namespace rewardtest
