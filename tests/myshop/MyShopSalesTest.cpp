/*
 * Checks the shop's rules against a real database and a clock that the tests set by hand. Most
 * tests put items on display with stock, move the clock, call updateSellItem to mark the due units
 * as sold, and then read the rows back. processItemSelling turns sold units into takings and
 * visitors on the shop row, and collectPrevSales pays those takings into the player's money, so
 * the calls come in that order. Level-up, the display limit, stocking and the customer call are
 * tested on their own. The expected numbers rest on the items and levels of the game content, so a
 * change there can break them.
 */
#include <climits>
#include <cstdint>
#include <vector>

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/MyShopSales.h"
#include <set>
#include <string>

#include "Model/_Item.h"
#include "Model/_ShopLevel.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserPayHistory.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserShopSellCategory.h"
#include "Scene/MyShopSceneEconomy.h"
#include "ShopFixture.h"

namespace myshop {
namespace {

using model::MyShopSales;

// The prices and times noted here are content values that the expected sums and schedules below
// are worked out from.
constexpr int kGlassVial = 30;     // goods, 80 G, one unit per 90 s
constexpr int kHealingSalve = 31;  // goods, 100 G, 110 s
constexpr int kFrostSherbet = 26;  // food, 150 G, 180 s
constexpr int kMoonleaf = 1;       // material, 20 G, 30 s
constexpr int kRecipe = 100;       // no price, no selling time

model::_UserShopInfo::ptr shop() { return model::_UserShopInfo::get(); }

// Sets both rows a level-up depends on, the shop's totals and level and the player's money, and
// overwrites whatever an earlier case left there.
void setShop(int totalNum, int totalVisitor, int money, int level = 1) {
    model::_UserShopInfo::ptr row = shop();
    row->total_num = totalNum;
    row->total_visitor = totalVisitor;
    row->shop_level = level;
    row.save();
    model::_User::ptr user = model::_User::get();
    user->money = money;
    user.save();
}

using ShopSales = ShopFixture;

TEST_F(ShopSales, ContentHasSellableItemsOfSeveralCategoriesAndRisingLevels) {
    int sellable = 0;
    std::set<std::string> categories;
    for (const auto& item : model::_Item::find("my_shop_price > 0 AND sell_time > 0")) {
        ++sellable;
        categories.insert(item->category);
    }
    EXPECT_GE(sellable, 5);
    EXPECT_GE(categories.size(), 3u);
    // Starting at -1 lets the first level require zero of everything and still pass the strict
    // comparisons.
    int previousSales = -1, previousVisitors = -1, previousCost = -1, previousRoom = -1, levels = 0;
    for (const auto& level : model::_ShopLevel::findByOrder("level", "0 < level")) {
        ++levels;
        // The counter is raised before the comparison, so levels must run 1, 2, 3 without a gap or
        // a repeat.
        EXPECT_EQ(level->level, levels) << "levels follow each other";
        EXPECT_GT(level->sell_num, previousSales);
        EXPECT_GT(level->visitor_num, previousVisitors);
        EXPECT_GT(level->cost, previousCost);
        EXPECT_GT(level->sell_item_num, previousRoom);
        previousSales = level->sell_num;
        previousVisitors = level->visitor_num;
        previousCost = level->cost;
        previousRoom = level->sell_item_num;
    }
    EXPECT_GE(levels, 3);
}

// One unit per selling time, counted from when the item went on display; the schedule moves by
// whole periods even when the stock runs short.
TEST_F(ShopSales, SellsOneUnitPerPeriodAsTheClockMovesOn) {
    const int period = model::_Item::findOne(kGlassVial)->sell_time;
    // The table below has offsets such as 370 and 450 written out for a 90 s period, so another
    // period stops the test here.
    ASSERT_EQ(period, 90);
    displayAndStock(kGlassVial, {50, 50, 50, 50, 50});
    ASSERT_EQ(nextSellTime(kGlassVial), kStart + period);

    struct Step {
        std::int64_t at;
        int soldSoFar;
        std::int64_t next;
    };
    // The steps share one shop and build on each other, with soldSoFar as a running total. In the
    // last one the next sale was due at +450, so (540 - 450) / 90 + 1 = 2 periods have passed: the
    // schedule moves to +630 although only the fifth unit is left to sell.
    const Step steps[] = {
        {kStart + period - 1, 0, kStart + period},
        {kStart + period, 1, kStart + 2 * period},
        // next was start + 180: (start + 370 - (start + 180)) / 90 + 1 = 3 more.
        {kStart + 370, 4, kStart + 450},
        {kStart + 370, 4, kStart + 450},  // the same time again sells nothing twice
        // Only one unit is left for the two periods due.
        {kStart + 540, 5, kStart + 630},
    };
    for (const Step& step : steps) {
        setClock(step.at);
        MyShopSales::updateSellItem(step.at, 0);
        EXPECT_EQ(stock(kGlassVial, true), step.soldSoFar) << "at +" << step.at - kStart;
        EXPECT_EQ(stock(kGlassVial, false), 5 - step.soldSoFar) << "at +" << step.at - kStart;
        EXPECT_EQ(nextSellTime(kGlassVial), step.next) << "at +" << step.at - kStart;
        // The time of the last update is recorded even when nothing was due, as in the first step.
        EXPECT_EQ(shop()->prev_sell_time, step.at);
    }
}

TEST_F(ShopSales, ClockSetBackDoesNotFreezeTheShop) {
    displayAndStock(kGlassVial, {50, 50, 50});
    // The player had the clock a month ahead when stocking; it is now correct again.
    {
        model::_UserShopItemCategory::ptr row = model::_UserShopItemCategory::get(kGlassVial);
        row->next_sell_time = kStart + 30 * 86400;
        row.save();
        model::_UserShopInfo::ptr info = shop();
        info->check_sell_time = kStart + 30 * 86400;
        info->prev_sell_time = kStart + 30 * 86400;
        info.save();
    }
    EXPECT_TRUE(shop()->canCheckSelling(kStart)) << "a future check time does not stop the menu's updates";
    EXPECT_FALSE(shop()->nonCheckSelling(kStart)) << "a future sale time counts as now";
    MyShopSales::updateSellItem(kStart, 0);
    // A sale time a month ahead is pulled back to one full period from now. Nothing sells at this
    // moment, since exactly one unit is sold when that period ends.
    EXPECT_EQ(nextSellTime(kGlassVial), kStart + 90);
    setClock(kStart + 90);
    MyShopSales::updateSellItem(kStart + 90, 0);
    EXPECT_EQ(stock(kGlassVial, true), 1);
}

TEST_F(ShopSales, AYearAwaySellsTheStockOnceAndMovesTheScheduleOn) {
    displayAndStock(kGlassVial, std::vector<int>(40, 60));
    displayAndStock(kMoonleaf, std::vector<int>(3, 20));
    const std::int64_t later = kStart + 365 * 86400LL;
    setClock(later);
    MyShopSales::updateSellItem(later, 0);
    MyShopSales::updateSellItem(later, 0);
    EXPECT_EQ(stock(kGlassVial, true), 40);
    EXPECT_EQ(stock(kMoonleaf, true), 3);
    // The year holds 350400 periods of 90 s. The first sale was due at +90, so the next one lands
    // on later + 90 exactly, which is why the upper bound is inclusive.
    EXPECT_GT(nextSellTime(kGlassVial), later);
    EXPECT_LE(nextSellTime(kGlassVial), later + 90);
    const MyShopSales::Collected collected = MyShopSales::processItemSelling();
    EXPECT_EQ(collected.units, 43);
    // Quality 60 adds a tenth of the base; quality 20 adds nothing.
    EXPECT_EQ(collected.takings, 40 * 88 + 3 * 20);
    EXPECT_EQ(MyShopSales::processItemSelling().units, 0) << "nothing is collected twice";
}

TEST_F(ShopSales, HeldStockRecordsSeeTheirSaleAndCannotUndoIt) {
    // Sales mark rows with one statement; a record of such a row held meanwhile must not keep
    // (and save back) the unsold state. A partial sale takes the oldest units, ties in stocking order.
    struct Case {
        const char* name;
        std::int64_t after;
        int sold;
    };
    const Case cases[] = {
        {"two periods of five units", 2 * 90, 2},
        {"a year sells them all", 365 * 86400LL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has moved the clock and left rows behind. Both are reset so that each
        // case starts with five new units and a first sale due at +90.
        setClock(kStart);
        model::_UserShopItem::getConnection().dbExecQuery(
            "DELETE FROM user_shop_item; DELETE FROM user_shop_item_category;");
        displayAndStock(kGlassVial, {50, 50, 50, 50, 50});
        // Ordering by id gives the stocking order, so the index of a record can be compared with
        // the number sold. After 180 s, (180 - 90) / 90 + 1 = 2 units are due, and records 0 and 1
        // must read as sold.
        model::_UserShopItem::list held = model::_UserShopItem::findByOrder("id", "item_id = %d", kGlassVial);
        ASSERT_EQ(held.size(), 5u);
        setClock(kStart + c.after);
        MyShopSales::updateSellItem(kStart + c.after, 0);
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(held[i]->is_sold, static_cast<int>(i) < c.sold ? 1 : 0) << "unit " << i;
            held[i].save();
        }
        EXPECT_EQ(stock(kGlassVial, true), c.sold) << "saving a held record undid a sale";
        EXPECT_EQ(MyShopSales::processItemSelling().units, c.sold);
        // Collecting removes the sold rows, so saving a record of one must not insert it again.
        // After two sales three rows remain, after five none.
        for (std::size_t i = 0; i < held.size(); ++i) held[i].save();
        EXPECT_EQ(model::_UserShopItem::count("item_id = %d", kGlassVial), 5 - c.sold)
            << "a held record of a collected unit came back";
    }
}

// With its only unit sold, the vial still counts as stocked because the row is there until
// collection. processItemSelling removes the row, and only then is the shop short of stock.
TEST_F(ShopSales, SoldUnitsCountAsStockUntilCollected) {
    displayAndStock(kGlassVial, {50});
    setClock(kStart + 500);
    MyShopSales::updateSellItem(kStart + 500, 0);
    EXPECT_EQ(stock(kGlassVial, true), 1);
    EXPECT_EQ(shop()->enough_stock_item, 1);
    MyShopSales::processItemSelling();
    EXPECT_FALSE(MyShopSales::checkEnoughStock());
    EXPECT_TRUE(shop()->notEnoughStock());
}

// Stock is judged per kind: the one vial unit does not cover the salve that goes on display beside
// it.
TEST_F(ShopSales, EachDisplayedKindNeedsItsOwnUnitForEnoughStock) {
    displayAndStock(kGlassVial, {50});
    EXPECT_TRUE(MyShopSales::checkEnoughStock());
    ASSERT_TRUE(MyShopSales::changeShopItemCategory(kHealingSalve).onDisplay);
    EXPECT_FALSE(MyShopSales::checkEnoughStock()) << "a kind on display without stock";
}

TEST_F(ShopSales, QualityOnlyRaisesThePrice) {
    struct Case {
        int itemId;
        int quality;
        std::int64_t price;
    };
    const Case cases[] = {
        {kHealingSalve, 75, 125}, {kHealingSalve, 50, 100}, {kHealingSalve, 10, 100},
        {kHealingSalve, 100, 150}, {kFrostSherbet, 51, 151}, {kFrostSherbet, 0, 150},
    };
    // 1000 s is longer than either item's selling time, so the single unit sells in each case.
    // Quality above 50 adds one percent of the base price per point, and fractions are dropped:
    // 150 G at quality 51 gives 151.5, paid as 151. Below 50 the base price stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.itemId << " quality " << c.quality);
        displayAndStock(c.itemId, {c.quality});
        setClock(kStart + 1000);
        MyShopSales::updateSellItem(kStart + 1000, 0);
        EXPECT_EQ(MyShopSales::processItemSelling().takings, c.price);
        // The same call that puts a kind on display takes it off again. With the clock set back as
        // well, the next case starts from the same time and an empty display.
        MyShopSales::changeShopItemCategory(c.itemId);  // off display again
        setClock(kStart);
    }
}

// The vial and the sherbet belong to different categories, so each of the two sales is the first
// of its own and must bring a visitor. With one unit each there is no random draw, and the counts
// can be exact.
TEST_F(ShopSales, TheFirstSaleOfACategoryAlwaysBringsAVisitor) {
    displayAndStock(kGlassVial, {50});
    displayAndStock(kFrostSherbet, {50});
    setClock(kStart + 1000);
    MyShopSales::updateSellItem(kStart + 1000, 0);
    const MyShopSales::Collected collected = MyShopSales::processItemSelling();
    EXPECT_EQ(collected.visitors, 2);
    // Sales are kept in two levels of keys, such as goods and then tool. A missing key makes at()
    // throw, which also fails the test.
    const model::_UserShopSellCategory::Index index = model::_UserShopSellCategory::getAll();
    ASSERT_TRUE(index.count("goods") && index.at("goods").count("tool"));
    EXPECT_EQ(index.at("goods").at("tool")->visitor, 1);
    EXPECT_EQ(index.at("goods").at("tool")->price, 80);
    EXPECT_EQ(index.at("food").at("sweet")->num, 1);
    EXPECT_EQ(shop()->total_visitor, 2);
    EXPECT_EQ(shop()->prev_visitor, 2);
}

TEST_F(ShopSales, LaterSalesBringVisitorsAboutFourTimesInFive) {
    // At 30 s a unit, 201 units are gone after 6030 s, well within the day, so the number of draws
    // is fixed.
    displayAndStock(kMoonleaf, std::vector<int>(201, 50));
    setClock(kStart + 86400);
    MyShopSales::updateSellItem(kStart + 86400, 0);
    const MyShopSales::Collected collected = MyShopSales::processItemSelling();
    ASSERT_EQ(collected.units, 201);
    // 1 sure visitor and 200 draws at 0.8: far outside 130..190 would be a broken rule.
    EXPECT_GT(collected.visitors, 130);
    EXPECT_LT(collected.visitors, 190);
}

// Two periods sell two units at 80 G. Collecting the units only records 160 as unpaid takings; the
// money moves in collectPrevSales, which then clears the period's figures but leaves the lifetime
// total_price alone.
TEST_F(ShopSales, PayingOutMovesTheTakingsIntoMoneyOnce) {
    displayAndStock(kGlassVial, {50, 50});
    setClock(kStart + 180);
    MyShopSales::updateSellItem(kStart + 180, 0);
    MyShopSales::processItemSelling();
    ASSERT_EQ(shop()->prev_sell_price, 160);
    const int money = model::_User::get()->money;
    EXPECT_TRUE(MyShopSales::collectPrevSales());
    EXPECT_EQ(model::_User::get()->money, money + 160);
    EXPECT_EQ(shop()->prev_sell_price, 0);
    EXPECT_EQ(shop()->prev_sell_num, 0);
    EXPECT_EQ(shop()->prev_visitor, 0);
    EXPECT_EQ(shop()->total_price, 160);
    EXPECT_FALSE(MyShopSales::collectPrevSales()) << "nothing left to pay";
    EXPECT_EQ(model::_User::get()->money, money + 160);
}

// With no unpaid takings the payout returns false before it clears anything, so the counts of
// sales and visitors survive for a later report.
TEST_F(ShopSales, NothingToPayKeepsThePeriodCounters) {
    model::_UserShopInfo::ptr row = shop();
    row->prev_sell_num = 3;
    row->prev_visitor = 2;
    row.save();
    EXPECT_FALSE(MyShopSales::collectPrevSales());
    EXPECT_EQ(shop()->prev_sell_num, 3);
    EXPECT_EQ(shop()->prev_visitor, 2);
}

// One sale of 80 G is added to totals that have room for 10, a unit count already at its top, and
// then a payout of INT_MAX to a player 5 short of it. Signed overflow is undefined in C++, so each
// sum has to be capped separately.
TEST_F(ShopSales, TakingsAndMoneyStopAtTheTopInsteadOfWrapping) {
    {
        model::_UserShopInfo::ptr row = shop();
        row->total_price = INT_MAX - 10;
        row->prev_sell_price = INT_MAX - 10;
        row->total_num = INT_MAX;
        row.save();
        model::_User::ptr user = model::_User::get();
        user->money = INT_MAX - 5;
        user.save();
    }
    displayAndStock(kGlassVial, {50});
    setClock(kStart + 90);
    MyShopSales::updateSellItem(kStart + 90, 0);
    MyShopSales::processItemSelling();
    EXPECT_EQ(shop()->total_price, INT_MAX);
    EXPECT_EQ(shop()->prev_sell_price, INT_MAX);
    EXPECT_EQ(shop()->total_num, INT_MAX);
    EXPECT_TRUE(MyShopSales::collectPrevSales());
    EXPECT_EQ(model::_User::get()->money, INT_MAX);
}

TEST_F(ShopSales, LevelRisesByOneWhenTotalsAndMoneyAllow) {
    struct Case {
        const char* what;
        int totalNum, totalVisitor, money, level;
        bool qualifies, rises;
    };
    // Level 2 needs 30 sales, 20 visitors and 1000 G; level 3 needs 150, 100 and 5000 G.
    const Case cases[] = {
        {"qualifying", 30, 20, 1000, 1, true, true},
        {"one visitor short", 30, 19, 5000, 1, false, false},
        {"too little money", 30, 20, 999, 1, true, false},
        {"qualifying for 3 still rises to 2 only", 500, 500, 100000, 1, true, true},
        {"already at the level the totals allow", 30, 20, 100000, 2, false, false},
        {"the highest level", 100000, 100000, 100000, 3, false, false},
    };
    // canUpgradeShopLevel looks at the totals alone, while processShopLevelup also needs the
    // money. That is why 999 G qualifies but does not rise, and why a refused attempt must leave
    // level and money as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setShop(c.totalNum, c.totalVisitor, c.money, c.level);
        EXPECT_EQ(shop()->canUpgradeShopLevel(), c.qualifies);
        EXPECT_EQ(MyShopSales::processShopLevelup(), c.rises);
        EXPECT_EQ(shop()->shop_level, c.rises ? c.level + 1 : c.level);
        // The price is that of the level above the starting one. Levels 2 and 3 do not rise in
        // these cases, so only the 1000 G is ever deducted.
        const int cost = c.level == 1 ? 1000 : 5000;
        EXPECT_EQ(model::_User::get()->money, c.rises ? c.money - cost : c.money);
    }
}

// 30 sales are needed and 12 made, which leaves 18. Visitors are already 10 over the 20 needed,
// and the remainder stops at 0 instead of going negative.
TEST_F(ShopSales, NextLevelRequirementsAndTheDisplayLimit) {
    setShop(12, 30, 0, 1);
    MyShopSales::NextLevel next = MyShopSales::nextLevel();
    EXPECT_TRUE(next.exists);
    EXPECT_EQ(next.remainingSales, 18);
    EXPECT_EQ(next.remainingVisitors, 0);
    EXPECT_EQ(MyShopSales::displayLimit(), 3);
    setShop(0, 0, 0, 3);
    EXPECT_FALSE(MyShopSales::nextLevel().exists);
    EXPECT_EQ(MyShopSales::displayLimit(), 8);
}

TEST_F(ShopSales, DisplayIsLimitedByTheLevelAndTogglesOff) {
    for (int itemId : {kGlassVial, kHealingSalve, kFrostSherbet})
        EXPECT_TRUE(MyShopSales::changeShopItemCategory(itemId).onDisplay);
    // Level 1 has room for three kinds, so a fourth is refused without adding a row. Taking one
    // off frees its place, and the same kind is then accepted.
    const MyShopSales::DisplayChange refused = MyShopSales::changeShopItemCategory(kMoonleaf);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(refused.count, 3);
    EXPECT_EQ(refused.limit, 3);
    EXPECT_FALSE(model::_UserShopItemCategory::get(kMoonleaf));
    const MyShopSales::DisplayChange off = MyShopSales::changeShopItemCategory(kHealingSalve);
    EXPECT_TRUE(off.changed);
    EXPECT_FALSE(off.onDisplay);
    EXPECT_EQ(off.count, 2);
    EXPECT_TRUE(MyShopSales::changeShopItemCategory(kMoonleaf).onDisplay);
    EXPECT_FALSE(MyShopSales::changeShopItemCategory(kRecipe).changed) << "an item without a price is never displayed";
}

TEST_F(ShopSales, AnItemWithoutSellingTimeOnDisplayNeverSells) {
    give(kRecipe, {1});
    {
        // The rows are added through the models directly, because changeShopItemCategory refuses
        // an item without a price.
        marrowdin::Transaction adding(model::_UserShopItemCategory::getConnection());
        model::_UserShopItemCategory::add(kRecipe, kStart);
        model::_UserShopItem::add(model::_UserItem::find("item_id = %d", kRecipe));
        adding.commit();
    }
    setClock(kStart + 86400);
    // The number of periods due comes from dividing by the selling time, which is zero for this
    // item, so it has to be passed over before that sum.
    EXPECT_NO_THROW(MyShopSales::updateSellItem(kStart + 86400, 0));
    EXPECT_EQ(stock(kRecipe, true), 0);
    EXPECT_FALSE(MyShopSales::canCallCustomers());
}

TEST_F(ShopSales, StockingPiecesThatAreGoneMovesNothing) {
    give(kGlassVial, {50, 60});
    // The ids are read before stocking because the pieces leave the inventory when they become
    // stock. Using the same ids again then matches nothing, so one piece cannot be stocked twice.
    const std::vector<std::int64_t> ids = pieces(kGlassVial);
    ASSERT_EQ(MyShopSales::setupSellItem(kGlassVial, ids), 2);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kGlassVial), 0);
    EXPECT_EQ(stock(kGlassVial, false), 2);
    EXPECT_EQ(MyShopSales::setupSellItem(kGlassVial, ids), 0) << "the same pieces again";
    EXPECT_EQ(stock(kGlassVial, false), 2);
    give(kHealingSalve, {50});
    // The ids exist here but belong to the salve. They are matched against the item as well, so
    // the salve stays in the inventory.
    EXPECT_EQ(MyShopSales::setupSellItem(kGlassVial, pieces(kHealingSalve)), 0) << "another item's pieces";
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kHealingSalve), 1);
}

TEST_F(ShopSales, CallingCustomersSellsADayInTheSameTransactionAsThePayment) {
    // 2000 units are more than a day can sell, so the result shows the length of the day and not
    // the size of the stock.
    displayAndStock(kGlassVial, std::vector<int>(2000, 50));
    model::_User::ptr user = model::_User::get();
    user->pay_item = 2;
    user.save();
    clearTutorials({14});  // the magic-item history is kept from then on
    ASSERT_TRUE(MyShopSales::canCallCustomers());
    ASSERT_TRUE(MyShopSales::callCustomers());
    EXPECT_EQ(model::_User::get()->pay_item, 1);
    // Sold up to start + 86400 from start + 90: (86400 - 90) / 90 + 1 = 960 units.
    EXPECT_EQ(stock(kGlassVial, true), 960);
    // The day is shifted back out, so the next sale stays where it was against the real clock.
    EXPECT_EQ(nextSellTime(kGlassVial), kStart + 90);
    // The one item spent is logged as a single row with num -1.
    const auto history = model::_UserPayHistory::find();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front()->type, 2);
    EXPECT_EQ(history.front()->num, -1);
}

TEST_F(ShopSales, CallingCustomersWithoutAMagicItemChangesNothing) {
    displayAndStock(kGlassVial, {50, 50});
    model::_User::ptr user = model::_User::get();
    user->pay_item = 0;
    user.save();
    // canCallCustomers only asks whether there is something to sell. The magic item is checked in
    // callCustomers, which must refuse before it sells a unit or shifts the schedule.
    EXPECT_TRUE(MyShopSales::canCallCustomers());
    EXPECT_FALSE(MyShopSales::callCustomers());
    EXPECT_EQ(stock(kGlassVial, true), 0);
    EXPECT_EQ(nextSellTime(kGlassVial), kStart + 90);
    EXPECT_EQ(model::_User::get()->pay_item, 0);
}

TEST_F(ShopSales, CallingIsNotOfferedWithoutSomethingDueToSell) {
    EXPECT_FALSE(MyShopSales::canCallCustomers()) << "nothing on display";
    ASSERT_TRUE(MyShopSales::changeShopItemCategory(kGlassVial).onDisplay);
    EXPECT_FALSE(MyShopSales::canCallCustomers()) << "on display without stock";
    EXPECT_FALSE(MyShopSales::callCustomers());
    EXPECT_EQ(model::_User::get()->pay_item, 1) << "no magic item spent on an empty shop";
}

// The global menu's badge counts an upgrade, missing stock and a shop left alone for a day.
TEST_F(ShopSales, BadgeCountsWhatTheShopWants) {
    scene::MyShopSceneEconomy& economy = scene::MyShopSceneEconomy::shared();
    // Counts the three reasons through the scene's interface, so that the sum can be compared with
    // attentionCount, which works it out in the model.
    auto count = [&] {
        return (economy.canUpgradeShopLevel() ? 1 : 0) + (economy.notEnoughStock() ? 1 : 0) +
               (economy.nonCheckSelling() ? 1 : 0);
    };
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(MyShopSales::attentionCount(), 0);
    ASSERT_TRUE(MyShopSales::changeShopItemCategory(kGlassVial).onDisplay);
    MyShopSales::checkEnoughStock();
    EXPECT_EQ(count(), 1);
    // The player has no money here, yet the upgrade counts, since only the totals matter for the
    // badge.
    setShop(30, 20, 0);
    EXPECT_EQ(count(), 2);
    // One second more than a day since the shop was last looked at, which adds the third reason.
    setClock(kStart + 86401);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(MyShopSales::attentionCount(), 3);

    EXPECT_TRUE(economy.canCheckSelling());
    economy.updateSellItem(0, 0);
    economy.updateCheckSellingTime();
    EXPECT_FALSE(economy.canCheckSelling());
    EXPECT_FALSE(economy.nonCheckSelling()) << "the menu's update counts as a look at the shop";
    // Right after a check another one is held back; 181 s later it is allowed again.
    setClock(kStart + 86401 + 181);
    EXPECT_TRUE(economy.canCheckSelling());
}

}  // namespace
}  // namespace myshop
