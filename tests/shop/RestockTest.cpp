#include <cstdlib>

#include "Mapping/Transaction.h"
#include "Model/RewardData.h"
#include "Model/_CityShopItem.h"
#include "Model/_UserCityShopItem.h"
#include "ShopFixture.h"
#include "platform/base/Clock.h"

namespace shoptest {
namespace {

// Puts the C library generator back into the state a fresh process starts in (X = 0 with the
// default multiplier and addend), the state the game relies on by never seeding it.
void restoreDefaultGenerator() {
    unsigned short zero[3] = {0, 0, 0};
    seed48(zero);
}

void restock(long at) {
    platform::Clock::setUnixTime(at);
    marrowdin::Transaction transaction(model::_UserCityShopItem::getConnection());
    model::_UserCityShopItem::checkAndUpdateItemNums(1);
    transaction.commit();
}

class RestockTest : public ShopTest {
protected:
    static model::_UserCityShopItem::ptr row(int id) { return model::_UserCityShopItem::get(id); }
    static void setRow(int id, int num, long updatedAt) {
        runSql("UPDATE User_City_Shop_Item SET num = " + std::to_string(num) +
               ", updated_at = " + std::to_string(updatedAt) + " WHERE city_shop_item_id = " + std::to_string(id));
        emptyCache();
    }
    static void emptyCache() { model::_UserCityShopItem::getConnection().reloadLiveRecords(); }
};

// The expected stocks come from the generator's published first draws (0, 2116118, 89401895,
// 379337186, 782977366, 196130996, 198207689, 1046291021), worked by hand in single precision:
// next 3 + draw x 5 x 2^-31 for Moonleaf, next 10 + draw x 10 x 2^-31 for Clear Water, the two
// items drawing in master order at each visit.
TEST_F(RestockTest, RestocksAfterEachHourBoundaryInMasterOrderFromTheDefaultGenerator) {
    const long opened = kHourStart + 600;  // 22:10
    restock(opened);
    ASSERT_TRUE(row(1) && row(2) && row(3) && row(4));
    EXPECT_FALSE(row(7)) << "a locked item is not offered by the restock";
    EXPECT_EQ(row(1)->num, 5);
    EXPECT_EQ(row(1)->is_new, 1);
    EXPECT_EQ(row(1)->updated_at, opened);

    // Three Moonleaf and one water bought, the bread bought out; the recipe is never touched.
    setRow(1, 2, opened);
    setRow(2, 9, opened);
    setRow(3, 0, opened);
    restoreDefaultGenerator();

    restock(kHourStart + 2400);  // 22:40, the same hour: nothing
    EXPECT_EQ(row(1)->num, 2);
    EXPECT_EQ(row(1)->count, 0);

    struct Visit {
        long at;
        int moonleaf, water;
    };
    // 23:00:05 is only 50 minutes after the purchase, but past the boundary.
    const Visit visits[] = {{kHourStart + 3605, 3, 10},
                            {kHourStart + 7210, 3, 11},
                            {kHourStart + 10815, 4, 10},
                            {kHourStart + 14420, 3, 14}};
    int count = 0;
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.at);
        restock(visit.at);
        ++count;
        EXPECT_EQ(row(1)->num, visit.moonleaf);
        EXPECT_EQ(row(2)->num, visit.water);
        EXPECT_EQ(row(1)->count, count);
        EXPECT_EQ(row(2)->count, count);
        EXPECT_EQ(row(1)->updated_at, visit.at);
        EXPECT_EQ(row(3)->num, 0) << "next_num 0: never restocked";
        EXPECT_EQ(row(3)->count, 0);
        EXPECT_EQ(row(4)->num, 1) << "an untouched first stock is not restocked";
        EXPECT_EQ(row(4)->count, 0);
    }
    // Eight draws were taken, no more: the ninth is the generator's ninth.
    EXPECT_EQ(lrand48(), 1131187612);
}

TEST_F(RestockTest, TheLargestDrawsRoundUpToOneAboveTheRange) {
    model::_CityShopItem item;
    item.next_num = 3;
    item.num_random = 5;
    // (float)2147483647 is 2^31, so r is exactly 5.
    EXPECT_EQ(model::_UserCityShopItem::restockNum(item, 2147483647), 8);
    EXPECT_EQ(model::_UserCityShopItem::restockNum(item, 0), 3);
    // 1073741824 x 5 x 2^-31 = 2.5.
    EXPECT_EQ(model::_UserCityShopItem::restockNum(item, 1073741824), 5);
    item.num_random = 0;
    EXPECT_EQ(model::_UserCityShopItem::restockNum(item, 2147483647), 3);
}

TEST_F(RestockTest, ALockedItemJoinsWithItsFirstStockOnceARewardReleasesIt) {
    restock(kHourStart + 600);
    const model::RewardData reward(model::RewardData::kShopItemExt, 7);
    EXPECT_TRUE(reward.canReceive());
    {
        marrowdin::Transaction granting(model::_UserCityShopItem::getConnection());
        reward.grant(model::PayHistory::MissionReward);
        granting.commit();
    }
    ASSERT_TRUE(row(7));
    EXPECT_EQ(row(7)->num, 1);
    EXPECT_EQ(row(7)->is_new, 1);
    EXPECT_EQ(row(7)->item_id, 102);
    EXPECT_FALSE(reward.canReceive());
    // A second release and the next restock leave the row alone.
    EXPECT_FALSE(model::_UserCityShopItem::add(model::_CityShopItem::findOne(7)));
    restock(kHourStart + 4000);
    EXPECT_EQ(number("SELECT COUNT(*) FROM User_City_Shop_Item WHERE city_shop_item_id = 7"), 1);
    EXPECT_EQ(row(7)->num, 1);
}

}  // namespace
}  // namespace shoptest
