/*
 * Checks how owned pieces are stored, counted, listed and deleted, and how the collection records
 * which items the player has ever had. Tests add pieces through _UserItem, which writes the piece
 * rows and also the collection row, then read both tables back through the models or by plain SQL.
 * The databases are shared by the whole process, and the fixture empties the player tables and
 * creates a new player before a test. It clears rows only, so a test that alters the table layout
 * has to put it back itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "InventoryDatabase.h"
#include "Mapping/database_error.h"
#include "Model/_Item.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "platform/scene/Sprite.h"

namespace {

using inventorytest::kNow;
using model::_Item;
using model::_UserItem;
using model::_UserItemCollection;

using Counts = std::map<int, int>;

class Inventory : public inventorytest::PlayerFixture {
protected:
    // Keeps the order of the list. The id is read from the pointer itself (piece.get_id()), not
    // from the model behind it, which is why a test can still call this with pieces it has
    // deleted.
    static std::vector<std::int64_t> idsOf(const _UserItem::list& pieces) {
        std::vector<std::int64_t> ids;
        for (const auto& piece : pieces) ids.push_back(piece.get_id());
        return ids;
    }
};

// Needs no database, so it runs without the fixture: the items are filled in by hand and only
// their words are tested.
TEST(ItemKinds, TypeTestsAndCategoryIds) {
    struct Case {
        const char* type;
        const char* category;
        int categoryId;
        std::vector<bool> tests;  // item, equipment, recipe, compound_item, shop_decorate, other
    };
    // Categories outside the first four words share id 5 with "other". The last two rows show that
    // words must match exactly: "Item" and "items" pass none of the type tests.
    const std::vector<Case> cases = {
        {"item", "material", 1, {true, false, false, false, false, false}},
        {"equipment", "food", 2, {false, true, false, false, false, false}},
        {"recipe", "goods", 3, {false, false, true, false, false, false}},
        {"compound_item", "weapon", 4, {false, false, false, true, false, false}},
        {"shop_decorate", "other", 5, {false, false, false, false, true, false}},
        {"other", "", 5, {false, false, false, false, false, true}},
        {"Item", "Material", 5, {false, false, false, false, false, false}},
        {"items", "materials", 5, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.category);
        _Item item;
        item.type = c.type;
        item.category = c.category;
        EXPECT_EQ(item.getItemCategoryId(), c.categoryId);
        // The order here must follow the comment on Case::tests, since the two vectors are
        // compared position by position.
        const std::vector<bool> tests = {item.isTypeItem(),         item.isTypeEquipment(),
                                         item.isTypeRecipe(),       item.isTypeCompoundItem(),
                                         item.isTypeShopDecorate(), item.isTypeOther()};
        EXPECT_EQ(tests, c.tests);
    }
}

// Arguments are item, quality and number of pieces. Item 7 has a category word outside the known
// ones, which must not stop it from being stored.
TEST_F(Inventory, AddItemsStoresOnePiecePerRowAndCollectsTheItem) {
    const _UserItem::list added = _UserItem::addItems(7, 30, 3);
    ASSERT_EQ(added.size(), 3u);
    for (const auto& piece : added) {
        ASSERT_TRUE(piece);
        // Looks the row up again by id instead of trusting the returned piece. The cast makes the
        // argument match %lld on platforms where std::int64_t is not long long.
        _UserItem::ptr stored = _UserItem::findOne("id=%lld", static_cast<long long>(piece.get_id()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->user_id, 1);
        EXPECT_EQ(stored->item_id, 7);
        EXPECT_EQ(stored->quality, 30);
        EXPECT_EQ(stored->created_at, kNow);
        EXPECT_EQ(stored->updated_at, kNow);
    }
    // The returned list follows the order of insertion, so ids rise along it.
    EXPECT_LT(added[0].get_id(), added[1].get_id());
    EXPECT_LT(added[1].get_id(), added[2].get_id());
    EXPECT_EQ(_UserItem::getItemCounts(), (Counts{{7, 3}}));

    // Three pieces of one item still make a single collection row.
    const auto collected = _UserItemCollection::find("item_id = 7");
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0]->user_id, static_cast<int>(model::_User::get().get_id()));
    EXPECT_EQ(collected[0]->created_at, kNow);
}

// The rounds share one database, so each relies on the one before having written nothing. A
// collection row left behind by n = 0 would already fail the round for -1.
TEST_F(Inventory, NothingIsAddedOrCollectedForNoPieces) {
    for (const int n : {0, -1, -100}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(_UserItem::addItems(3, 50, n).empty());
        EXPECT_EQ(_UserItem::count(), 0);
        EXPECT_EQ(_UserItemCollection::count(), 0);
        EXPECT_TRUE(_UserItemCollection::isNew(3));
    }
}

// Four calls store five pieces of three items, giving three rows. The repeated item 1 comes before
// the first item 2, so a repeat that used up an id would show as a gap between rows[0] and
// rows[1].
TEST_F(Inventory, CollectionKeepsOneRowPerItemWithGrowingIds) {
    _UserItem::addItem(1, 10);
    _UserItem::addItem(1, 20);
    _UserItem::addItems(2, 10, 2);
    _UserItem::addItem(3, 10);
    const auto rows = _UserItemCollection::all();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->item_id, 1);
    EXPECT_EQ(rows[1]->item_id, 2);
    EXPECT_EQ(rows[2]->item_id, 3);
    EXPECT_EQ(rows[1].get_id(), rows[0].get_id() + 1);
    EXPECT_EQ(rows[2].get_id(), rows[1].get_id() + 1);
}

TEST_F(Inventory, CollectionWithoutPlayerRecordUsesMinusOne) {
    // SetUp has just created a player, so the record has to be removed to reach the case without
    // one.
    player().dbExecQuery("DELETE FROM user;");
    _UserItemCollection::addIgnore(4);
    _UserItemCollection::ptr row = _UserItemCollection::findOne("item_id = 4");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user_id, -1);
}

TEST_F(Inventory, CollectionFailuresOtherThanARepeatAreRaised) {
    // The trigger is created inside this transaction because SQLite rolls schema changes back too;
    // otherwise it would stay in the shared database and refuse inserts in later tests.
    marrowdin::Transaction transaction(player());
    // SQLite reports RAISE(ABORT) as a constraint failure, as it does a repeated unique value.
    // This makes addIgnore tell the two apart rather than swallow every constraint error.
    player().dbExecQuery(
        "CREATE TRIGGER refuse_collection BEFORE INSERT ON user_item_collection "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    EXPECT_THROW(_UserItemCollection::addIgnore(5), marrowdin::database_error);
    transaction.rollback();
    // The trigger went with the rollback; a repeat is still absorbed quietly.
    _UserItemCollection::addIgnore(5);
    EXPECT_NO_THROW(_UserItemCollection::addIgnore(5));
    EXPECT_EQ(_UserItemCollection::count(), 1);
}

// Item 7 gets 1 + 1 + 2 = 4 pieces over the qualities 30 and 45, merged under one key. Quality 0
// counts like the others, so item 1 has 2.
TEST_F(Inventory, CountsAddUpEveryQualityOfAnItem) {
    _UserItem::addItem(7, 30);
    _UserItem::addItem(7, 45);
    _UserItem::addItems(7, 45, 2);
    _UserItem::addItems(1, 0, 2);
    EXPECT_EQ(_UserItem::getItemCounts(), (Counts{{1, 2}, {7, 4}}));
}

TEST_F(Inventory, CategoryFiltersAdmitTheWordsTheyContain) {
    // One piece each, so a count in the table below simply says that the filter let the item
    // through.
    for (const int itemId : {1, 2, 3, 4, 5, 6, 7, 10}) _UserItem::addItem(itemId, 10);
    _UserItem::addItem(999, 10);  // no master row
    struct Case {
        const char* category;
        const char* subCategory;
        Counts counts;
    };
    // Both filters must admit an item: 7 is a leaf but no material, so it passes "leaf" alone and
    // fails "material" with "leaf". A filter may hold several words, as in "material,food". Item
    // 999 has no master row to match against and shows up only when neither filter is set.
    const std::vector<Case> cases = {
        {"", "", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {10, 1}, {999, 1}}},
        {"material", "", {{1, 1}, {2, 1}}},
        {"food", "", {{3, 1}, {10, 1}}},
        {"material,food", "", {{1, 1}, {2, 1}, {3, 1}, {10, 1}}},
        {"weapon", "", {{5, 1}}},
        {"", "leaf", {{1, 1}, {7, 1}}},
        {"material", "leaf", {{1, 1}}},
        {"material", "bakery", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.category + "' '" + c.subCategory + "'");
        EXPECT_EQ(_UserItem::getItemCounts(c.category, c.subCategory), c.counts);
    }
}

// Item 1 loses both pieces. It then drops out of the plain counts but stays in the collection
// counts with 0, and it does not become new again.
TEST_F(Inventory, CollectionOutlivesTheLastPiece) {
    const _UserItem::list herbs = _UserItem::addItems(1, 20, 2);
    _UserItem::addItem(2, 20);
    _UserItem::deleteItems(idsOf(herbs));

    EXPECT_EQ(_UserItem::getItemCounts(), (Counts{{2, 1}}));
    EXPECT_EQ(_UserItem::getItemCountsOfCollection(), (Counts{{1, 0}, {2, 1}}));
    EXPECT_FALSE(_UserItemCollection::isNew(1));
    EXPECT_TRUE(_UserItem::getItems(idsOf(herbs)).empty());
    // The pointers held since addItems turn false once their rows are deleted, so code that keeps
    // pieces must test them before use.
    for (const auto& piece : herbs) EXPECT_FALSE(piece);
}

TEST_F(Inventory, CollectionCountsToleratesRepeatedRows) {
    _UserItem::addItems(3, 20, 2);
    // Older player files may hold a repeated row: the first one wins and nothing is counted twice.
    player().dbExecQuery(
        "CREATE TABLE loose_collection AS SELECT * FROM user_item_collection;"
        "DROP TABLE user_item_collection;"
        "CREATE TABLE user_item_collection (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER, "
        "item_id INTEGER, created_at INTEGER);"
        "INSERT INTO user_item_collection SELECT * FROM loose_collection;"
        "INSERT INTO user_item_collection (user_id, item_id, created_at) VALUES (1, 3, 0);"
        "DROP TABLE loose_collection;");
    // Read while the repeated row exists, but checked only after the table is rebuilt. Two pieces
    // must give 2, not 4 from joining them with both rows.
    const Counts collection = _UserItem::getItemCountsOfCollection();
    // Restores UNIQUE on item_id for the tests that follow, as SetUp empties tables but does not
    // recreate them. OR IGNORE drops the second row for item 3, which the constraint would refuse.
    player().dbExecQuery(
        "CREATE TABLE strict_collection (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER, "
        "item_id INTEGER UNIQUE, created_at INTEGER);"
        "INSERT OR IGNORE INTO strict_collection SELECT * FROM user_item_collection;"
        "DROP TABLE user_item_collection;"
        "ALTER TABLE strict_collection RENAME TO user_item_collection;");
    EXPECT_EQ(collection, (Counts{{3, 2}}));
    EXPECT_FALSE(_UserItemCollection::isNew(3));
}

TEST_F(Inventory, IsNewFollowsAcquisitionAndRollback) {
    EXPECT_TRUE(_UserItemCollection::isNew(4));
    // Asked twice so that a remembered answer is exercised as well as the first lookup.
    EXPECT_TRUE(_UserItemCollection::isNew(4));
    {
        marrowdin::Transaction transaction(player());
        _UserItem::addItem(4, 10);
        // The new row counts as soon as it is written, before any commit.
        EXPECT_FALSE(_UserItemCollection::isNew(4));
        transaction.rollback();
    }
    // The acquisition never happened, so the remembered answer must not survive it.
    EXPECT_TRUE(_UserItemCollection::isNew(4));
    _UserItem::addItem(4, 10);
    EXPECT_FALSE(_UserItemCollection::isNew(4));
    // Deleting the only piece does not bring back the new state, because the collection row
    // remains.
    _UserItem::deleteItems({_UserItem::findOne("item_id = 4").get_id()});
    EXPECT_FALSE(_UserItemCollection::isNew(4));
}

TEST_F(Inventory, HaveCountIncludesTheMinimumQuality) {
    for (const int quality : {0, 49, 50, 51, 100}) _UserItem::addItem(5, quality);
    // A piece of another item at the highest quality; it would raise the counts up to minimum 100
    // if the item were not part of the condition.
    _UserItem::addItem(6, 100);
    struct Case {
        int minimum;
        int count;
    };
    // The limit is inclusive: with 50 the pieces of quality 50, 51 and 100 count, giving 3, while
    // 51 leaves 2.
    for (const Case c : {Case{0, 5}, Case{49, 4}, Case{50, 3}, Case{51, 2}, Case{100, 1}, Case{101, 0}}) {
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(_UserItem::findHaveCount(5, c.minimum), c.count);
    }
}

TEST_F(Inventory, PieceListsByItemAndById) {
    _UserItem::addItem(1, 40);
    _UserItem::addItem(2, 10);
    _UserItem::addItem(1, 20);
    _UserItem::addItem(3, 30);

    std::vector<int> qualities;
    // The first argument is the sort order. Pieces of items 1 and 2 are sorted together, and item
    // 3 with quality 30 must not slip in between 40 and 20.
    const _UserItem::list ordered = _UserItem::findHaveItems("quality DESC", {1, 2});
    for (const auto& piece : ordered) qualities.push_back(piece->quality);
    EXPECT_EQ(qualities, (std::vector<int>{40, 20, 10}));
    EXPECT_EQ(_UserItem::findHaveItems({3}).size(), 1u);
    // An empty list of items means no pieces, not all of them.
    EXPECT_TRUE(_UserItem::findHaveItems({}).empty());
    EXPECT_TRUE(_UserItem::findHaveItems({8, 9}).empty());

    EXPECT_EQ(_UserItem::getItems(idsOf(ordered)).size(), 3u);
    EXPECT_TRUE(_UserItem::getItems({}).empty());
    // Ids that no longer exist are skipped, without touching the others.
    _UserItem::deleteItems({ordered[0].get_id(), 999999, ordered[0].get_id()});
    // Four pieces were stored and one id was passed twice next to an unknown one, so exactly one
    // row goes.
    EXPECT_EQ(_UserItem::count(), 3);
}

// Of the qualities 50, 10, 30 and 5, the minimum of 10 drops 5 and the excluded id drops 30. The
// rest comes back lowest quality first, and a piece at the minimum itself is kept.
TEST_F(Inventory, SelectableLeavesOutPiecesChosenElsewhere) {
    const _UserItem::list pieces = {_UserItem::addItem(1, 50), _UserItem::addItem(1, 10),
                                    _UserItem::addItem(1, 30), _UserItem::addItem(1, 5)};
    // Belongs to another item. With minimum 0 below it would make the result 5 instead of 4 if
    // items were mixed.
    _UserItem::addItem(2, 1);
    std::vector<int> qualities;
    for (const auto& piece : _UserItem::findSelectable(1, 10, {pieces[2].get_id()}))
        qualities.push_back(piece->quality);
    EXPECT_EQ(qualities, (std::vector<int>{10, 50}));
    EXPECT_EQ(_UserItem::findSelectable(1, 0, {}).size(), 4u);
}

TEST_F(Inventory, DummyPieceIsNeverStored) {
    // A real piece of the same item, to show that deleting or counting does not confuse it with
    // the dummy.
    _UserItem::addItem(12, 10);
    _UserItem::ptr dummy = _UserItem::dummy(12);
    ASSERT_TRUE(dummy);
    // For item 12 the id is -100012. Being negative, it stays apart from the ids of stored rows,
    // and isDummyId recognises it.
    EXPECT_EQ(dummy.get_id(), -(100000 + 12));
    EXPECT_TRUE(_UserItem::isDummyId(dummy.get_id()));
    EXPECT_EQ(dummy->user_id, 0);
    EXPECT_EQ(dummy->item_id, 12);
    EXPECT_EQ(dummy->quality, 0);
    EXPECT_EQ(dummy->created_at, 0);
    EXPECT_EQ(dummy->updated_at, 0);
    _UserItem::deleteItems({dummy.get_id()});
    EXPECT_EQ(_UserItem::count(), 1);
    // Plain SQL, so the check does not depend on the model under test.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE id < 0;"), 0);
    EXPECT_EQ(_UserItem::getItemCounts(), (Counts{{12, 1}}));

    // A rollback elsewhere leaves a dummy on show intact.
    marrowdin::Transaction(player()).rollback();
    // Unlike a stored piece whose row is gone, the dummy has no row that a rollback could take
    // away.
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->item_id, 12);
    EXPECT_EQ(_UserItem::dummy(12)->item_id, 12);
}

TEST_F(Inventory, PieceKnowsItsMasterItem) {
    _UserItem::ptr herb = _UserItem::addItem(1, 10);
    // A piece can be stored without a master row; getItem then gives an empty pointer, which
    // callers must test before reading a name.
    _UserItem::ptr unknown = _UserItem::addItem(999, 10);
    ASSERT_TRUE(herb->getItem());
    EXPECT_EQ(herb->getItem()->name, "Herb");
    EXPECT_FALSE(unknown->getItem());
    EXPECT_EQ(_UserItem::dummy(3)->getItem()->name, "Bread");
}

TEST_F(Inventory, IconsComeFromTheItemFolder) {
    EXPECT_EQ(_Item::getItemSpritePath(7), "alchemy/item/7.png");
    _Item::ptr herb = _Item::findOne(1);
    ASSERT_TRUE(herb);
    // The sprite is autoreleased, so the test must not delete it; TearDown drains the pool.
    platform::Sprite* icon = herb->getItemSprite();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getTexture(), nullptr);
    // Searches within the key, since it may carry the search folder in front of the relative path.
    EXPECT_NE(icon->getTexture()->getKey().find("alchemy/item/1.png"), std::string::npos);
    struct Case {
        platform::Sprite* sprite;
        const char* file;
    };
    for (const Case c : {Case{_Item::getMoneySprite(), "kivoResources/parts/icon_money.png"},
                         Case{_Item::getMagicItemSprite(), "kivoResources/parts/icon_item.png"}}) {
        SCOPED_TRACE(c.file);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_NE(c.sprite->getTexture()->getKey().find(c.file), std::string::npos);
    }
    // An id with no picture gives a null sprite, not an error or a blank one.
    _Item missing;
    missing.id = 987654;
    EXPECT_EQ(missing.getItemSprite(), nullptr);
}

}  // namespace
