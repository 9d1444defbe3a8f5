/*
 * Compares the tables of both built databases, in both asset folders, with lists written out by
 * hand. A table is listed as a compact string of columns; expectedColumns() expands it and
 * actualColumns() reads the same form from SQLite, so that names, types, order and key are
 * compared in one step. expectSchema() does this for every listed table and then compares the full
 * set of table names, which catches extra tables too. Two further checks cover the player
 * template: its tables must be empty, and its columns must accept NULL.
 */
#include "KeyedDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// id is left out of columns because expectedColumns() adds it to every table. The name must match
// the database in upper and lower case as well.
struct ExpectedTable {
    const char* name;
    /// Columns after "id", in order, each "name:kind" with kind i (INTEGER), r (REAL) or t (TEXT).
    const char* columns;
};

// Written from the table lists of the game design, not from content/*/schema.sql, so a schema
// that drifts from them fails here.
const std::vector<ExpectedTable> kMasterTables = {
    {"Level", "level:i exp:i total_exp:i power:i"},
    {"alchemy_level", "level:i exp:i total_exp:i"},
    {"Title", "name:t exp:i level:i"},
    {"system_text", "key:t text:t"},
    {"Text", "key:t chara:i index:i align:i time:i event:i text:t"},
    {"Script", "key:t data:t"},
    {"Tutorial", "name:t"},
    {"update_sql", "version:i sql:t"},
    {"Item", "name:t type:t category:t sub_category:t my_shop_price:i sell_time:i rare:i"},
    {"Compound",
     "m_id1:i m_val1:i m_id2:i m_val2:i m_id3:i m_val3:i m_id4:i m_val4:i m_id5:i "
     "m_val5:i r_id:i r_val:i level:i cost:i exp:i type:t"},
    {"Compound_Item", "a:r b:r c:r d:r e:r f:r g:r h:r"},
    {"Recipe", "compound_id:i item_id:i"},
    {"city", "name:t x:r y:r pos_x:r pos_y:r bgm:t lock:i"},
    {"city_object",
     "city_id:i name:t x:r y:r type:t value:i value_str:t lock:i anim:i minX:i maxX:i "
     "minY:i maxY:i"},
    {"city_shop", "city_id:i name:t"},
    {"City_Shop_Item",
     "city_shop_id:i item_id:i price:i first_num:i next_num:i num_random:i quality:i "
     "lock:i"},
    {"mission",
     "city_id:i chara_id:i emo_id:i x:i y:i loop:i title:t detail:t open_type:t "
     "open_value1:i open_value2:i open_value3:i message_before:t message_after:t "
     "anim:i script_after:t"},
    {"mission_order", "mission_id:i type:t value1:i value2:i value3:i"},
    {"mission_reward", "mission_id:i type:t value1:i value2:i value3:i"},
    {"shop_level", "level:i sell_num:i visitor_num:i cost:i sell_item_num:i"},
    {"map_object", "name:t x:r y:r type:t value:i lock:i name_offset:r"},
    {"dungeon", "name:t"},
    {"area", "dungeon_id:i area_index:i name:t detail:t power:i bgm:t map_scale:r"},
    {"area_step",
     "area_id:i step_id:i step_type:t x:r y:r event_id:i normal_probability:i "
     "rare_probability:i enemy_probability:i enemy_group_id:i normal_num:i rare_num:i"},
    {"area_enemy", "enemy_group_id:i enemy_party_id:i probability:i"},
    {"area_item_reward", "area_id:i item_id:i type:t num:i quality:i probability:i is_first:i"},
    {"Chara", "name:t city_id:i sprite_name:t full_name:t"},
    {"Companion",
     "chara_id:i collect_detail:t collect_category:t collect_sub_category:t "
     "collect_num:i collect_probability:i price:i"},
    {"battle_status",
     "chara_id:i base_hp:i base_mp:i base_atk:i base_def:i base_agi:i base_matk:i "
     "base_mdef:i base_luck:i max_hp:i max_mp:i max_atk:i max_def:i max_agi:i "
     "max_matk:i max_mdef:i max_luck:i"},
    {"enemy",
     "name:t name_strlen:i level:i exp:i hp:i mp:i atk_type:t atk:i def:i agi:i matk:i "
     "mdef:i luck:i none_atk:r fire_atk:r water_atk:r wood_atk:r wind_atk:r "
     "light_atk:r dark_atk:r none_def:r fire_def:r water_def:r wood_def:r wind_def:r "
     "light_def:r dark_def:r sprite_name:t scale:r"},
    {"enemy_party", "enemy_id1:i enemy_id2:i enemy_id3:i type:t"},
    {"enemy_reward", "enemy_id:i probability:i type:t value1:i value2:i value3:i"},
    {"skill",
     "chara_id:i level:i name:t detail:t type:t effect:t target:i hp:r mp:r atk:r "
     "def:r matk:r mdef:r agi:r luck:r use_mp:r none:r fire:r water:r wood:r wind:r "
     "light:r dark:r turn:i"},
    {"equipment",
     "item_id:i category:t type:t atk_type:t effect:t target:t hp:r mp:r atk:r def:r "
     "matk:r mdef:r agi:r luck:r none:r fire:r water:r wood:r wind:r light:r dark:r "
     "allow_chara:t"},
};

// Lists that run over several lines are joined by the compiler, so each part but the last must end
// in a space. Without it "pay_item:i" and "created_at:i" would fuse into one entry, read as
// pay_item alone, and created_at would drop out of the expectation.
const std::vector<ExpectedTable> kPlayerTables = {
    {"user",
     "level:i exp:i alchemy_level:i alchemy_exp:i money:i title:i pay_item:i "
     "created_at:i updated_at:i ap_recover_at:i nickname:t version:i"},
    {"user_ext", "display_id:t login_token:t updated_at:i data_saved_at:i"},
    {"user_pay_history", "display_id:t type:i num:i created_at:i"},
    {"user_tutorial", "user_id:i tutorial_id:i cleared:i created_at:i updated_at:i"},
    {"user_item", "user_id:i item_id:i quality:i created_at:i updated_at:i"},
    {"user_item_collection", "user_id:i item_id:i created_at:i"},
    {"user_compound", "user_id:i item_id:i count:i created_at:i updated_at:i"},
    {"User_City_Shop_Item",
     "city_shop_item_id:i city_shop_id:i item_id:i num:i count:i updated_at:i is_new:i "
     "created_at:i"},
    {"user_map_object", "map_object_id:i user_id:i is_new:i is_info:i created_at:i updated_at:i"},
    {"user_area",
     "area_id:i user_id:i in_adventure:i is_new:i clear_count:i current_step:i "
     "got_step_info:t step_info:t dungeon_id:i created_at:i updated_at:i finished_at:i"},
    {"user_companion",
     "companion_id:i user_id:i level:i exp:i in_adventure:i dungeon_id:i area_id:i "
     "created_at:i updated_at:i"},
    {"user_battle",
     "area_id:i user_id:i dungeon_id:i next_step:i step_index:i in_battle:i "
     "enemy_group_id:i enemy_party_id:i user_hp:i party_hp1:i party_hp2:i party_hp3:i "
     "user_mp:i party_mp1:i party_mp2:i party_mp3:i created_at:i updated_at:i"},
    {"user_equipment", "user_id:i chara_id:i item_id:i quality:i category:t created_at:i updated_at:i"},
    {"user_city_object",
     "city_object_id:i user_id:i is_new:i is_info:i is_close:i created_at:i "
     "updated_at:i"},
    {"user_mission",
     "user_id:i mission_id:i received:i cleared:i show_message_before:i "
     "show_message_after:i received_reward:i clear_count:i created_at:i updated_at:i "
     "expire_at:i"},
    {"user_shop_info",
     "user_id:i shop_level:i check_sell_time:i enough_stock_item:i prev_sell_num:i "
     "prev_sell_time:i prev_sell_price:i total_price:i total_num:i created_at:i "
     "updated_at:i total_visitor:i prev_visitor:i"},
    {"user_shop_item",
     "user_item_id:i user_id:i item_id:i quality:i is_sold:i price:i created_at:i "
     "updated_at:i"},
    {"user_shop_item_category", "user_id:i item_id:i next_sell_time:i created_at:i updated_at:i"},
    {"user_shop_sell_category",
     "user_id:i category:t sub_category:t num:i price:i visitor:i created_at:i "
     "updated_at:i"},
};

// Any letter other than i or r counts as TEXT, so a mistyped kind shows up as a type mismatch in
// the comparison, not as an error here.
std::string declaredType(char kind) {
    switch (kind) {
        case 'i': return "INTEGER";
        case 'r': return "REAL";
        default: return "TEXT";
    }
}

/// "id" first as the autoincrementing key, then the listed columns with their types.
std::vector<std::string> expectedColumns(const ExpectedTable& table) {
    std::vector<std::string> out = {"id INTEGER pk"};
    std::istringstream in(table.columns);
    std::string item;
    while (in >> item) {
        // The name ends at the first colon and the kind is the last character: "exp:i" becomes
        // "exp INTEGER".
        out.push_back(item.substr(0, item.find(':')) + " " + declaredType(item.back()));
    }
    return out;
}

std::vector<std::string> actualColumns(const contenttest::KeyedDatabase& db, const std::string& table) {
    std::vector<std::string> out;
    for (const auto& row : db.query("PRAGMA table_info(\"" + table + "\");")) {
        out.push_back(row[1] + " " + row[2] + (row[5] == "1" ? " pk" : ""));
    }
    return out;
}

// Mismatches are recorded without stopping, so one run can report several tables. A table that is
// absent altogether makes the scalar() call below throw, which ends the whole test at that point.
void expectSchema(const std::string& file, const std::vector<ExpectedTable>& expected) {
    for (const auto& folder : contenttest::assetFolders()) {
        SCOPED_TRACE((folder / file).string());
        contenttest::KeyedDatabase db(folder / file);
        std::vector<std::string> names;
        // Leaves out SQLite's own tables. One of them, sqlite_sequence, exists as soon as a table
        // uses AUTOINCREMENT and would otherwise count as unlisted.
        for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                        "ORDER BY name;")) {
            names.push_back(row[0]);
        }
        std::vector<std::string> expectedNames;
        for (const auto& t : expected) {
            expectedNames.push_back(t.name);
            SCOPED_TRACE(t.name);
            EXPECT_EQ(actualColumns(db, t.name), expectedColumns(t));
            // Ids handed out by AUTOINCREMENT never come back after a delete.
            std::string sql = db.scalar("SELECT sql FROM sqlite_master WHERE type='table' AND name='" + std::string(t.name) + "';");
            // SQLite keeps the column definitions as they were written, so the search needs the
            // word in capitals in the schema.
            EXPECT_NE(sql.find("AUTOINCREMENT"), std::string::npos);
        }
        // Both lists must be in the same order to compare equal. std::sort and SQLite's default
        // ordering both go by byte value, which puts capitals first: "Chara" comes before "area".
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(names, expectedNames) << "the file holds other tables than the design lists";
    }
}

}  // namespace

TEST(ContentSchema, MasterDatabaseHasEveryTableWithItsColumnsInOrder) {
    expectSchema("data/gameMaster.sqlite3", kMasterTables);
}

// The template is what a new player's database is copied from, so a row left in it would reach
// every new player.
TEST(ContentSchema, PlayerTemplateHasEveryTableWithItsColumnsInOrderAndNoRows) {
    expectSchema("data/game.sqlite3", kPlayerTables);
    for (const auto& folder : contenttest::assetFolders()) {
        contenttest::KeyedDatabase db(folder / "data/game.sqlite3");
        for (const auto& t : kPlayerTables) {
            // The name is quoted as an identifier, and the count is compared as text because
            // scalar() returns a string.
            EXPECT_EQ(db.scalar("SELECT count(*) FROM \"" + std::string(t.name) + "\";"), "0") << t.name;
        }
    }
}

TEST(ContentSchema, PlayerColumnsAcceptTheIdOnlyInsertThatNewRowsStartWith) {
    // New player rows are made by inserting only the id and then updating every column, so no
    // column may refuse NULL.
    for (const auto& folder : contenttest::assetFolders()) {
        contenttest::KeyedDatabase db(folder / "data/game.sqlite3");
        for (const auto& t : kPlayerTables) {
            for (const auto& row : db.query("PRAGMA table_info(\"" + std::string(t.name) + "\");")) {
                // Field 3 is the not-null flag and field 5 marks the primary key. The key is
                // exempt because the first insert supplies the id.
                EXPECT_TRUE(row[3] == "0" || row[5] == "1") << t.name << "." << row[1] << " is NOT NULL";
            }
        }
    }
}
