/*
 * Checks that the content check finds whatever a player could never obtain, and that the game's
 * own data passes it. `soundWorld` gives a set of tables in which each material can be reached;
 * the cases append rows that break one link or add the source that mends it. `expectContentCheck`
 * writes the files, runs the tool and compares its exit status and messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ContentWorld.h"
#include "TestPaths.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTool = "tools/content-check/content-check";

// A small world: one shop, one recipe held from the start, two compounds.
std::map<std::string, std::string> soundWorld() {
    const std::string now = "CAST(strftime('%s','now') AS INTEGER)";
    // Ends right after the user id, so each use below adds the item id, quality and both times and
    // closes the statement.
    const std::string piece =
        "INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) VALUES (1, ";
    // Recipe item 100 is in the starting stock and teaches both compounds, so the stock must also
    // cover making each of them once. Compound 1 takes one piece each of items 1 and 2; compound 2
    // takes two of item 4, which is why that item is inserted twice. The additive 120 has its
    // source in the second shop row.
    return {
        {"Item.tsv",
         "id\tname\ttype\tcategory\n1\tLeaf\titem\tmaterial\n2\tWater\titem\tmaterial\n3\tSalve\titem\tgoods"
         "\n"
         "4\tOre\titem\tmaterial\n5\tIngot\titem\tgoods\n100\tRecipe\trecipe\tother\n120\tSpirit\tcompound_"
         "item\tother\n"},
        {"Compound.tsv",
         "id\tm_id1\tm_val1\tm_id2\tm_val2\tr_id\tr_val\tlevel\texp\ttype\n1\t1\t1\t2\t1\t3\t1\t1\t10\ta\n"
         "2\t4\t2\t0\t0\t5\t1\t1\t10\ta\n"},
        {"Recipe.tsv", "id\tcompound_id\titem_id\n1\t1\t100\n2\t2\t100\n"},
        {"City_Shop_Item.tsv",
         "id\tcity_shop_id\titem_id\tprice\tfirst_num\tnext_num\tnum_random\tquality\tlock\n"
         "1\t1\t4\t10\t5\t0\t0\t0\t0\n2\t1\t120\t50\t1\t0\t0\t0\t0\n"},
        {"update_sql.tsv", "id\tversion\tsql\n1\t2\t" + piece + "100, 1, " + now + ", " + now + "); " +
                               piece + "1, 30, " + now + ", " + now + "); " + piece + "2, 30, " + now + ", " +
                               now + "); " + piece + "4, 30, " + now + ", " + now + "); " + piece +
                               "4, 30, " + now + ", " + now + ");\n"},
    };
}

class ContentCheckTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests do not share this folder.
    testsupport::TempDir dir_{"content-check"};
};

TEST_F(ContentCheckTest, TheGamesOwnDataGivesEveryMaterialASource) {
    const contenttest::ToolRun run = contenttest::ToolRun::run(
        kTool,
        {"--data", (testsupport::sourceDir() / "content/master/data").string(), "--player-schema",
         (testsupport::sourceDir() / "content/player/schema.sql").string()},
        dir_.path() / "errors.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(ContentCheckTest, NamesTheRowOfEverythingAPlayerCannotGet) {
    using Case = contenttest::WorldCase;
    // Unlike the prefix in `soundWorld`, this one stops after VALUES, so the bracket with the user
    // id follows at the point of use.
    const std::string piece =
        "INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) VALUES ";
    // The player's shop: two levels, and a sellable item with one piece to start with.
    const char* kShopLevels = "id\tlevel\tsell_num\tvisitor_num\tcost\tsell_item_num\n1\t1\t0\t0\t0\t3\n2\t2\t30\t20\t1000\t5\n";
    // Kept in a separate Item.shop.tsv because the world's Item.tsv has no price or selling time
    // columns, and appended rows must fit the header of their file.
    const char* kSellableItem = "id\tname\ttype\tcategory\tmy_shop_price\tsell_time\n8\tVial\titem\tgoods\t80\t90\n";
    // The id is 2 because the world's own statement already uses 1.
    const std::string sellablePiece = "id\tversion\tsql\n2\t2\t" + piece + "(1, 8, 50, 0, 0);\n";
    const std::vector<Case> cases = {
        {"the sound world", {}, {}},
        {"a material nothing supplies",
         {{"Item.tsv", "6\tMoonstone\titem\tmaterial\n"},
          {"Compound.tsv", "3\t6\t1\t0\t0\t3\t1\t1\t10\ta\n"}},
         {"Compound.tsv:4: compound 3 needs item 6 \"Moonstone\""}},
        {"a material only in a locked shop row",
         {{"Item.tsv", "6\tMoonstone\titem\tmaterial\n"},
          {"Compound.tsv", "3\t6\t1\t0\t0\t3\t1\t1\t10\ta\n"},
          {"City_Shop_Item.tsv", "3\t1\t6\t10\t5\t0\t0\t0\t1\n"}},
         {"compound 3 needs item 6"}},
        {"a locked shop row that a mission reward opens",
         {{"Item.tsv", "6\tMoonstone\titem\tmaterial\n"},
          {"Compound.tsv", "3\t6\t1\t0\t0\t3\t1\t1\t10\ta\n"},
          {"City_Shop_Item.tsv", "3\t1\t6\t10\t5\t0\t0\t0\t1\n"},
          {"mission_reward.tsv",
           "id\tmission_id\ttype\tvalue1\tvalue2\tvalue3\n1\t1\tshop_item_ext\t3\t0\t0\n"}},
         {}},
        {"a material found in an area",
         {{"Item.tsv", "6\tMoonstone\titem\tmaterial\n"},
          {"Compound.tsv", "3\t6\t1\t0\t0\t3\t1\t1\t10\ta\n"},
          {"area_item_reward.tsv",
           "id\tarea_id\titem_id\ttype\tnum\tquality\tprobability\tis_first\n1\t1\t6\trare\t1\t30\t10\t0\n"}},
         {}},
        {"a material made by a compound the player can reach",
         {{"Compound.tsv", "3\t5\t1\t0\t0\t3\t1\t1\t10\ta\n"}},
         {}},
        {"a material made only by a compound whose recipe nobody can get",
         {{"Item.tsv", "7\tGem\titem\tmaterial\n101\tLost Recipe\trecipe\tother\n"},
          {"Compound.tsv", "3\t7\t1\t0\t0\t3\t1\t1\t10\ta\n4\t2\t1\t0\t0\t7\t1\t1\t10\ta\n"},
          {"Recipe.tsv", "3\t4\t101\n"}},
         {"compound 3 needs item 7 \"Gem\""}},
        {"an additive with no source",
         {{"Item.tsv", "121\tEssence\tcompound_item\tother\n"}},
         {"Item.tsv:9: the additive item 121 \"Essence\" has no source"}},
        {"a compound known from the start without enough starting pieces",
         {{"Compound.tsv", "3\t1\t2\t0\t0\t3\t1\t1\t10\ta\n"}, {"Recipe.tsv", "3\t3\t100\n"}},
         {"compound 3 is known from the start but cannot be made once from the starting stock: item 1 "
          "\"Leaf\" 1 of 2"}},
        {"shop levels while the starting stock holds nothing the shop can sell",
         {{"shop_level.tsv", kShopLevels}},
         {"the starting stock holds nothing the shop can sell"}},
        {"shop levels and a sellable item in the starting stock",
         {{"shop_level.tsv", kShopLevels}, {"Item.shop.tsv", kSellableItem}, {"update_sql.shop.tsv", sellablePiece}},
         {}},
        {"a gap in the shop levels",
         {{"shop_level.tsv", kShopLevels + std::string("3\t4\t150\t100\t5000\t8\n")},
          {"Item.shop.tsv", kSellableItem},
          {"update_sql.shop.tsv", sellablePiece}},
         {"shop level 3 is missing"}},
    };
    contenttest::expectContentCheck(dir_.path(), soundWorld(), cases);
}

}  // namespace
