/*
 * Runs the content check over small worlds of cities and shops, then over the game's own data.
 * `shopWorld` supplies tables that pass, and `shopLines` the talk a further shop needs. Most cases
 * append rows to that world; the two worlds at the end of the first test are built by hand,
 * because they change an existing row or need several files to fit together.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ContentWorld.h"
#include "TestPaths.h"
#include "ToolRun.h"

namespace {

// Used for the run over the game's own data. The small worlds go through `expectContentCheck`,
// which spells the same path itself, so a moved tool needs both changed.
constexpr const char* kTool = "tools/content-check/content-check";

// Gives the five Text.tsv rows of one shop, with keys such as "shop.3" to "shop_buy_cancel.3".
// There is no header, so the result can be appended to a table that already has one.
std::string shopLines(int shop) {
    std::string text;
    for (const char* name : {"shop", "shop_buy_num", "shop_buy_confirm", "shop_buy_ok", "shop_buy_cancel"})
        text += std::string(name) + "." + std::to_string(shop) + "\t3\t0\t0\t1\t0\tHello\n";
    return text;
}

// Two open cities with a shop each on their maps, a closed third city, and one material.
std::map<std::string, std::string> shopWorld() {
    // Shop 2 sells only at 500 and the world still passes, so a dear shop is no fault by itself.
    // Item 2 has no source here, which does not matter until a compound needs it.
    return {
        {"Item.tsv", "id\tname\ttype\tcategory\n1\tLeaf\titem\tmaterial\n2\tOre\titem\tmaterial\n"},
        {"city.tsv", "id\tname\tlock\n1\tArlen\t0\n2\tBrookvale\t0\n3\tDuskmere\t1\n"},
        {"city_shop.tsv", "id\tcity_id\tname\n1\t1\tOlga\n2\t2\tGoods\n"},
        {"city_object.tsv", "id\tcity_id\tname\ttype\tvalue\tlock\n1\t1\tOlga\tshop\t1\t0\n2\t2\tGoods\tshop\t2\t0\n"},
        {"City_Shop_Item.tsv",
         "id\tcity_shop_id\titem_id\tprice\tfirst_num\tnext_num\tnum_random\tquality\tlock\n"
         "1\t1\t1\t15\t5\t3\t2\t30\t0\n2\t2\t1\t500\t5\t3\t2\t30\t0\n"},
        {"Text.tsv", "key\tchara\tindex\talign\ttime\tevent\ttext\n" + shopLines(1) + shopLines(2)},
        {"update_sql.tsv", "id\tversion\tsql\n"},
    };
}

TEST(CityShopContentCheck, NamesEveryShopAPlayerCannotUse) {
    testsupport::TempDir dir("city-shop-check");
    // Makes item 1 out of item 2. It carries its own header because the world has no Compound.tsv;
    // only the closed-city world at the end uses it.
    const std::string compound = "id\tm_id1\tm_val1\tr_id\tr_val\tlevel\texp\ttype\n1\t2\t1\t1\t1\t1\t10\ta\n";
    // Shop 3 is the added shop in the cases about shops, and those not about missing talk bring
    // `shopLines(3)` along. The locked item appears twice: alone it fails, and with a
    // "shop_item_ext" reward whose value1 is its row id 3 it passes. The last case adds a price of
    // 301 next to the row of 15, which still leaves something to buy.
    const std::vector<contenttest::WorldCase> cases = {
        {"the sound world", {}, {}},
        {"a shop without its shopkeeper's lines",
         {{"city_shop.tsv", "3\t2\tSmithy\n"}, {"city_object.tsv", "3\t2\tSmithy\tshop\t3\t0\n"}},
         {"city shop 3 has no shopkeeper's line \"shop.3\"", "\"shop_buy_cancel.3\""}},
        {"a shop on no map", {{"city_shop.tsv", "3\t2\tSmithy\n"}, {"Text.tsv", shopLines(3)}},
         {"city shop 3 is on no map object of city 2"}},
        {"a shop of a closed city needs no map yet", {{"city_shop.tsv", "3\t3\tMarket\n"}, {"Text.tsv", shopLines(3)}},
         {}},
        {"a shop in no city", {{"city_shop.tsv", "3\t9\tLost\n"}, {"Text.tsv", shopLines(3)}},
         {"city shop 3 stands in city 9, which is not in the city table"}},
        {"a free item", {{"City_Shop_Item.tsv", "3\t2\t1\t0\t1\t0\t0\t0\t0\n"}}, {"shop item 3 has price 0"}},
        {"an item of no shop", {{"City_Shop_Item.tsv", "3\t7\t1\t10\t1\t0\t0\t0\t0\n"}},
         {"shop item 3 names city shop 7, which is not in city_shop"}},
        {"a locked item nothing releases", {{"City_Shop_Item.tsv", "3\t1\t1\t10\t1\t0\t0\t0\t1\n"}},
         {"shop item 3 is locked and no \"shop_item_ext\" reward releases it"}},
        {"a locked item a mission releases",
         {{"City_Shop_Item.tsv", "3\t1\t1\t10\t1\t0\t0\t0\t1\n"},
          {"mission_reward.tsv", "id\tmission_id\ttype\tvalue1\tvalue2\tvalue3\n1\t1\tshop_item_ext\t3\t0\t0\n"}},
         {}},
        {"a dear item beside an affordable one",
         {{"City_Shop_Item.tsv", "3\t1\t2\t301\t1\t0\t0\t0\t0\n"}},
         {}},
    };
    contenttest::expectContentCheck(dir.path(), shopWorld(), cases);

    // The first shop's only affordable row priced out: nothing to buy in the lesson.
    std::map<std::string, std::string> dear = shopWorld();
    // Assigned, not appended, because the existing price has to change. 301 is one more than the
    // 300 G of a new player, and shop 2 at 15 does not make up for it.
    dear["City_Shop_Item.tsv"] =
        "id\tcity_shop_id\titem_id\tprice\tfirst_num\tnext_num\tnum_random\tquality\tlock\n"
        "1\t1\t1\t301\t5\t3\t2\t30\t0\n2\t2\t1\t15\t5\t3\t2\t30\t0\n";
    // The helper numbers its folders from data1 on each call, so a subfolder keeps these files
    // apart from the earlier cases.
    contenttest::expectContentCheck(dir.path() / "dear", dear,
                                    {{"priced out", {}, {"city shop 1 offers nothing a new player's 300 G pays for"}}});

    // A material sold only in a closed city's shop has no source.
    std::map<std::string, std::string> closed = shopWorld();
    closed["city_shop.tsv"] += "3\t3\tMarket\n";
    closed["Text.tsv"] += shopLines(3);
    // The row itself is unlocked; only the lock on city 3 keeps item 2 out of reach.
    closed["City_Shop_Item.tsv"] += "3\t3\t2\t10\t5\t0\t0\t0\t0\n";
    closed["Compound.tsv"] = compound;
    contenttest::expectContentCheck(dir.path() / "closed", closed,
                                    {{"closed city", {}, {"compound 1 needs item 2 \"Ore\""}}});
}

TEST(CityShopContentCheck, TheGamesOwnShopsAndTheirLinesPass) {
    testsupport::TempDir dir("city-shop-check-game");
    // `--data` is given twice so that the master tables and the texts are checked together.
    const contenttest::ToolRun run = contenttest::ToolRun::run(
        kTool,
        {"--data", (testsupport::sourceDir() / "content/master/data").string(), "--data",
         (testsupport::sourceDir() / "content/texts").string(), "--player-schema",
         (testsupport::sourceDir() / "content/player/schema.sql").string()},
        dir.path() / "errors.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
