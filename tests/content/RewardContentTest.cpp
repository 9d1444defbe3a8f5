/*
 * Checks that rewards in the master data can be granted and that locked things can be opened by
 * one. Each entry of kChecks pairs an SQL condition that matches bad rewards with a sample row
 * that breaks it. badRows() runs a condition over the mission and enemy rewards together; the
 * first test expects no match in the real data, and the second plants each sample in a copy to
 * show that its condition does match. The last test goes the other way, from locked rows to the
 * rewards that open them.
 */
#include "KeyedDatabase.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

contenttest::KeyedDatabase& master() {
    static contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    return db;
}

// Both reward tables as one: where a reward comes from, its kind and values.
const char* kRewards =
    "(SELECT 'mission_reward ' || id AS place, type, value1, value2, value3 FROM mission_reward "
    "UNION ALL SELECT 'enemy_reward ' || id, type, value1, value2, value3 FROM enemy_reward) r";

// Returns the places of all matching rewards, such as "mission_reward 12; enemy_reward 3; ", or an
// empty string when none match. A failed comparison therefore names the rows to mend. The
// condition may use the alias r, which kRewards defines.
std::string badRows(const contenttest::KeyedDatabase& db, const std::string& condition) {
    std::string places;
    for (const auto& row : db.query(std::string("SELECT place FROM ") + kRewards + " WHERE " + condition + ";"))
        places += row[0] + "; ";
    return places;
}

struct Check {
    const char* what;
    const char* condition;
    const char* badRow;  // a mission reward that breaks only this rule
};

// A condition describes the bad rows, not the good ones. It must test the type itself, since it
// runs over rewards of every kind. The kinds fairy and shop_ext are only checked by name, in the
// first entry.
const Check kChecks[] = {
        {"a kind outside the nine",
         "type NOT IN ('item', 'money', 'companion', 'fairy', 'shop_ext', 'shop_item_ext', 'city_object', "
         "'map_object', 'magic_item')",
         "'gem', 1, 1, 0"},
        {"an item that is missing or a count below 1",
         "type = 'item' AND (value2 < 1 OR NOT EXISTS (SELECT 1 FROM Item i WHERE i.id = r.value1))",
         "'item', 1, 0, 10"},
        {"money or magic stones below 1", "type IN ('money', 'magic_item') AND value1 < 1", "'money', 0, 0, 0"},
        {"a companion, its character or its level missing",
         "type = 'companion' AND NOT EXISTS (SELECT 1 FROM Companion c JOIN Chara h ON h.id = c.chara_id "
         "WHERE c.id = r.value1) OR type = 'companion' AND NOT EXISTS (SELECT 1 FROM Level l WHERE l.level = r.value2)",
         "'companion', 1, 100000, 0"},
        {"a city-shop item or its item missing",
         "type = 'shop_item_ext' AND NOT EXISTS (SELECT 1 FROM City_Shop_Item s JOIN Item i ON i.id = s.item_id "
         "WHERE s.id = r.value1)",
         "'shop_item_ext', 99999, 0, 0"},
        {"a city object that is missing or neither a gate nor a shop",
         "type = 'city_object' AND NOT EXISTS (SELECT 1 FROM city_object o WHERE o.id = r.value1 "
         "AND o.type IN ('city', 'shop'))",
         "'city_object', 3, 0, 0"},
        {"a map object missing, or a dungeon without a first area",
         "type = 'map_object' AND NOT EXISTS (SELECT 1 FROM map_object m WHERE m.id = r.value1 AND "
         "(m.type <> 'dungeon' OR EXISTS (SELECT 1 FROM area a WHERE a.dungeon_id = m.value AND a.area_index = 1)))",
         "'map_object', 99999, 0, 0"},
};

}  // namespace

// A reward the game cannot show or grant is a data error the player would meet as nothing at all.
TEST(ContentRewards, EveryRewardNamesAKindAndThingsTheGameHas) {
    for (const Check& check : kChecks) EXPECT_EQ(badRows(master(), check.condition), "") << check.what;
}

// The checks above pass on an empty table too; here each must find the one row made to break it.
TEST(ContentRewards, EachRewardCheckFindsItsBadRow) {
    const testsupport::TempDir folder("alchemy-reward-content");
    const std::filesystem::path copy = folder.path() / "gameMaster.sqlite3";
    std::filesystem::copy_file(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3", copy,
                               std::filesystem::copy_options::overwrite_existing);
    {
        // Opened writable on the copy, so the built database keeps its rewards. The other tables
        // stay filled, which lets a sample refer to real rows and fail on one point alone.
        contenttest::KeyedDatabase db(copy, true, false);
        int id = 900000;
        for (const Check& check : kChecks) {
            // Both tables are emptied each round; otherwise the real rewards or the previous
            // sample could appear in the result.
            db.exec("DELETE FROM mission_reward; DELETE FROM enemy_reward;");
            // badRow supplies the last four columns, type and value1 to value3. The id is raised
            // before use, so the first sample is 900001.
            db.exec("INSERT INTO mission_reward (id, mission_id, type, value1, value2, value3) VALUES (" +
                    std::to_string(++id) + ", 1, " + check.badRow + ");");
            // The exact text is compared, so the condition must find the planted row and nothing
            // else.
            EXPECT_EQ(badRows(db, check.condition), "mission_reward " + std::to_string(id) + "; ") << check.what;
        }
    }
}

// Locked shop items, city objects and map places open only through a reward of their kind.
TEST(ContentRewards, EveryLockedThingHasARewardThatOpensIt) {
    if (std::stoi(master().scalar("SELECT (SELECT count(*) FROM mission) + (SELECT count(*) FROM enemy);")) == 0)
        GTEST_SKIP() << "no missions or enemies in the game data yet, so no reward can open anything";
    struct Check {
        const char* table;
        const char* kind;
    };
    for (const Check& c : {Check{"City_Shop_Item", "shop_item_ext"}, Check{"city_object", "city_object"},
                           Check{"map_object", "map_object"}}) {
        SCOPED_TRACE(c.table);
        // Finds rows with a nonzero lock whose id is not value1 of any reward of the matching
        // kind. Mission and enemy rewards both count.
        const std::string sql = std::string("SELECT t.id FROM ") + c.table + " t WHERE t.lock <> 0 AND NOT EXISTS "
                                "(SELECT 1 FROM " + kRewards + " WHERE r.type = '" + c.kind + "' AND r.value1 = t.id);";
        std::string orphans;
        for (const auto& row : master().query(sql)) orphans += row[0] + " ";
        EXPECT_EQ(orphans, "") << "locked with no reward to open them";
    }
}
