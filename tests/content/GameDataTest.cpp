/*
 * Checks the rows of the small folder's gameMaster.sqlite3 for rules its schema does not state:
 * unbroken level tables, rows with fixed ids, references between compounds, recipes and items, and
 * a start that allows alchemy. The tests share one read-only connection from master() and often
 * ask count() for the number of offending rows, expecting 0, or of required rows. A statement that
 * SQLite refuses throws out of KeyedDatabase and fails its test. Only the last test writes, and it
 * does so in a player database copied to a temporary folder.
 */
#include "KeyedDatabase.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// Opened on the first call and kept until the program ends, so the tests must leave it unchanged;
// it is opened read-only. If opening throws, the static stays unset and the next caller tries
// again.
contenttest::KeyedDatabase& master() {
    static contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    return db;
}

// Reads the single value of the query as an int, so it serves a plain column as well as count(*).
// A NULL arrives as "" and makes std::stoi throw.
int count(const std::string& sql) { return std::stoi(master().scalar(sql)); }

}  // namespace

// Rows come back in level order, so row i must hold level i + 1; a gap or a duplicate shifts the
// numbers and fails. exp is the span of a level and total_exp the sum of the spans before it: with
// spans 10 and 20 the totals run 0, 10, 30.
TEST(ContentGameData, LevelTablesRunFromLevelOneWithoutGaps) {
    for (const char* table : {"Level", "alchemy_level"}) {
        SCOPED_TRACE(table);
        auto rows = master().query(std::string("SELECT level, exp, total_exp FROM ") + table + " ORDER BY level;");
        // Must stop the test when it fails, since rows[0] below would be out of range on an empty
        // table.
        ASSERT_GE(rows.size(), 50u);
        EXPECT_EQ(rows[0][0], "1");
        EXPECT_EQ(rows[0][2], "0");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(std::stoi(rows[i][0]), static_cast<int>(i + 1));
            // The progress bar divides by the span, the top level's too.
            EXPECT_GT(std::stoi(rows[i][1]), 0) << "level " << rows[i][0];
            if (i > 0) {
                // Totals are added as long long, because the running sum can outgrow the int that
                // holds a single span.
                EXPECT_EQ(std::stoll(rows[i][2]), std::stoll(rows[i - 1][2]) + std::stoll(rows[i - 1][1]))
                    << "total_exp of level " << rows[i][0] << " is not the previous total plus its span";
            }
        }
    }
    EXPECT_GT(count("SELECT power FROM Level WHERE level = 1;"), 0);
}

// Each count is compared with an exact number, so a missing row, or one whose required fields are
// blank, fails here.
TEST(ContentGameData, RowsTheCodeReliesOnExist) {
    EXPECT_EQ(count("SELECT count(*) FROM Title WHERE id = 1;"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Chara WHERE id = 1 AND name <> '' AND sprite_name <> '';"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Item WHERE id = 1;"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Tutorial WHERE id BETWEEN 1 AND 17 AND name <> '';"), 17);
    EXPECT_EQ(count("SELECT count(*) FROM shop_level WHERE level = 1 AND sell_item_num >= 1;"), 1);
    // allow_chara is matched with a comma on both sides of the id, so ',1,' finds character 1 but
    // not 11 or 21.
    EXPECT_EQ(count("SELECT count(*) FROM Item i JOIN equipment e ON e.item_id = i.id "
                    "WHERE i.id = 214 AND e.category = 'weapon' AND e.allow_chara LIKE '%,1,%';"),
              1);
}

TEST(ContentGameData, ItemsCoverEveryKindAndCategory) {
    EXPECT_GE(count("SELECT count(*) FROM Item;"), 40);
    for (const char* type : {"item", "equipment", "recipe", "compound_item", "shop_decorate", "other"}) {
        EXPECT_GT(count(std::string("SELECT count(*) FROM Item WHERE type = '") + type + "';"), 0) << type;
    }
    for (const char* category : {"material", "food", "goods", "weapon", "other"}) {
        EXPECT_GT(count(std::string("SELECT count(*) FROM Item WHERE category = '") + category + "';"), 0) << category;
    }
    // A sellable item with no selling time would sell every unit at once.
    EXPECT_EQ(count("SELECT count(*) FROM Item WHERE my_shop_price > 0 AND sell_time <= 0;"), 0);
}

TEST(ContentGameData, CompoundsRecipesAndAdditivesReferToRealItems) {
    EXPECT_GE(count("SELECT count(*) FROM Compound;"), 8);
    for (int slots = 1; slots <= 5; ++slots) {
        // A comparison in SQLite yields 0 or 1, so the sum counts the filled slots: a compound
        // with only m_id1 and m_id3 set gives 2. The loop asks for at least one compound of every
        // size from 1 to 5.
        std::string used = "(m_id1<>0)+(m_id2<>0)+(m_id3<>0)+(m_id4<>0)+(m_id5<>0)";
        EXPECT_GT(count("SELECT count(*) FROM Compound WHERE " + used + " = " + std::to_string(slots) + ";"), 0)
            << "no compound with " << slots << " material slots";
    }
    for (int i = 1; i <= 5; ++i) {
        std::string id = "m_id" + std::to_string(i), val = "m_val" + std::to_string(i);
        // An id of 0 marks an unused slot and is left out; a used slot needs a positive piece
        // count and an id found in Item.
        EXPECT_EQ(count("SELECT count(*) FROM Compound WHERE " + id + " <> 0 AND (" + val + " <= 0 OR " + id +
                        " NOT IN (SELECT id FROM Item));"),
                  0)
            << "slot " << i << " names a missing item or needs no pieces";
    }
    EXPECT_EQ(count("SELECT count(*) FROM Compound WHERE r_val <= 0 OR r_id NOT IN (SELECT id FROM Item);"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Compound c WHERE NOT EXISTS (SELECT 1 FROM Recipe r WHERE r.compound_id = c.id);"), 0)
        << "a compound no recipe unlocks can never be made";
    EXPECT_EQ(count("SELECT count(*) FROM Recipe WHERE compound_id NOT IN (SELECT id FROM Compound) "
                    "OR item_id NOT IN (SELECT id FROM Item WHERE type = 'recipe');"),
              0);
    // At least one recipe item has to unlock two or more compounds, so that this case occurs in
    // the data.
    EXPECT_GT(count("SELECT count(*) FROM (SELECT item_id FROM Recipe GROUP BY item_id HAVING count(*) >= 2);"), 0);
    EXPECT_GE(count("SELECT count(*) FROM Compound_Item WHERE id IN (SELECT id FROM Item WHERE type = 'compound_item');"), 2);
    // Together with the line above, this ties the table to its item type: each Compound_Item id
    // must also be the id of an Item of type compound_item.
    EXPECT_EQ(count("SELECT count(*) FROM Compound_Item WHERE id NOT IN (SELECT id FROM Item WHERE type = 'compound_item');"), 0);
    EXPECT_GT(count("SELECT count(*) FROM Compound WHERE level > 1;"), 0);
}

TEST(ContentGameData, DialogueSpeakersExist) {
    // Message boxes do not handle a missing speaker.
    EXPECT_EQ(count("SELECT count(*) FROM Text WHERE chara NOT IN (SELECT id FROM Chara);"), 0);
}

TEST(ContentGameData, ANewPlayerCanMakeAnItemByAlchemy) {
    // Apply the start-up upgrade statements to a fresh copy of the template, as the first start does.
    testsupport::TempDir dir("content-seed");
    std::filesystem::path player = dir.path() / "game.sqlite3";
    std::filesystem::copy_file(contenttest::assetFolders()[0] / "data/game.sqlite3", player);
    // The player row inserted below starts at version 1, so the statements above that version are
    // the ones to apply, in id order.
    auto statements = master().query("SELECT sql FROM update_sql WHERE version > 1 ORDER BY id;");
    ASSERT_FALSE(statements.empty());
    std::string makeable;
    {
        // Keyed and writable, unlike master(). The inner block closes this connection before the
        // temporary folder goes out of scope.
        contenttest::KeyedDatabase db(player, true, false);
        db.exec("INSERT INTO user (id, level, alchemy_level, version) VALUES (1, 1, 1, 1);");
        // The upgrade runs as one transaction; a failing statement throws out of the test before
        // the commit.
        db.exec("BEGIN TRANSACTION;");
        for (const auto& row : statements) {
            db.exec(row[0]);
        }
        db.exec("COMMIT TRANSACTION;");
        // A compound is known while a piece of its recipe is owned, and makeable when every slot's pieces are there.
        for (const auto& c : master().query("SELECT c.id, r.item_id, c.level, c.m_id1, c.m_val1, c.m_id2, c.m_val2, c.m_id3, "
                                            "c.m_val3, c.m_id4, c.m_val4, c.m_id5, c.m_val5 FROM Compound c "
                                            "JOIN Recipe r ON r.compound_id = c.id;")) {
            // c[1] is the recipe item and c[2] the compound's level. Compounds above alchemy level
            // 1 are passed over, as are those whose recipe has no row in user_item.
            if (std::stoi(c[2]) > 1 || std::stoi(db.scalar("SELECT count(*) FROM user_item WHERE item_id = " + c[1] + ";")) == 0) {
                continue;
            }
            bool enough = true;
            int slots = 0;
            for (int s = 0; s < 5; ++s) {
                // Id and amount alternate from column 3 on: slot 0 is c[3] and c[4], slot 2 is
                // c[7] and c[8].
                const std::string& id = c[3 + 2 * s];
                if (id == "0") {
                    continue;
                }
                ++slots;
                // Each owned piece is a row of its own in user_item, so the row count is the
                // amount owned. One short slot keeps enough false for the rest of the loop.
                enough = enough && std::stoi(db.scalar("SELECT count(*) FROM user_item WHERE item_id = " + id + ";")) >=
                                       std::stoi(c[4 + 2 * s]);
            }
            // The first alchemy lesson points at three material slots.
            if (enough && slots >= 3) {
                // A later match overwrites an earlier one; the test only needs to know that some
                // compound qualifies.
                makeable = c[0];
            }
        }
        EXPECT_GT(std::stoi(db.scalar("SELECT count(*) FROM user_companion;")), 0) << "no companion for the first adventure";
        EXPECT_EQ(db.scalar("SELECT count(*) FROM user_item WHERE item_id NOT IN "
                            "(SELECT item_id FROM user_item_collection);"),
                  "0")
            << "owned pieces must be in the collection, or they show as never acquired";
    }
    EXPECT_FALSE(makeable.empty()) << "no compound with three or more slots is both known and makeable at the start";
}
