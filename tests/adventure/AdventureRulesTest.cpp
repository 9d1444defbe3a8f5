/*
 * Checks the adventure rules in the models directly, mostly without a screen: releasing areas,
 * step texts, companion experience, collecting bonuses and the map's info mark. The fixture
 * empties the player's areas, companions and map places before each test, so a test first adds the
 * rows it needs. Several expectations build on the calls before them, so the order within a test
 * matters.
 */
#include <string>
#include <vector>

#include "AdventureFixture.h"
#include "Model/_Area.h"
#include "Model/_Companion.h"
#include "Model/_Item.h"
#include "Model/_MapObject.h"
#include "Model/_UserArea.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserMapObject.h"
#include "UI/AdventurePrepare.h"

namespace adventuretest {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AdventureRules : public AdventureTest {};

TEST_F(AdventureRules, ReleasingTheNextAreaTellsWhetherItWasNew) {
    const int forestEdge = model::_Area::get(1, 1)->id;
    const int deepGrove = model::_Area::get(1, 2)->id;
    const int oakHollow = model::_Area::get(1, 3)->id;
    // The id passed in is that of an area already reached, and the one with the next index is
    // released: index 1 opens index 2. The result is true only when this call made the new row.
    EXPECT_TRUE(model::_UserArea::releaseNextArea(forestEdge));
    EXPECT_TRUE(model::_UserArea::get(deepGrove));
    EXPECT_EQ(model::_UserArea::get(deepGrove)->is_new, 1);
    EXPECT_FALSE(model::_UserArea::releaseNextArea(forestEdge)) << "released already";
    EXPECT_TRUE(model::_UserArea::releaseNextArea(deepGrove));
    // Counted just before the last area is tried, so the comparison shows that a false result also
    // left the table alone.
    const int rows = model::_UserArea::count();
    EXPECT_FALSE(model::_UserArea::releaseNextArea(oakHollow)) << "the dungeon's last area";
    EXPECT_EQ(model::_UserArea::count(), rows) << "and nothing was made";
    EXPECT_FALSE(model::_UserArea::add(model::_Area::findOne(deepGrove))) << "adding twice is a no-op";
}

TEST_F(AdventureRules, TheStepTextsReadBackWhatWasWritten) {
    model::_UserArea::ptr row = model::_UserArea::add(model::_Area::get(1, 1));
    ASSERT_TRUE(row);
    // The steps are stored as one comma-separated text and read by zero-based position: position 2
    // of "0,2,13,1" is 13. Position 4 is just past the four entries and reads as 0.
    row->setDrawStep({0, 2, 13, 1});
    EXPECT_EQ(row->step_info, "0,2,13,1");
    EXPECT_EQ(row->getDrawStep(2), 13);
    EXPECT_EQ(row->getDrawStep(4), 0) << "past the end";
    row->addGotStep(3);
    row->addGotStep(12);
    EXPECT_EQ(row->got_step_info, "3,12");
    EXPECT_TRUE(row->isGotStep(12));
    // The text is "3,12", so a plain search for "1" would find it inside 12. Steps must be
    // compared as whole numbers.
    EXPECT_FALSE(row->isGotStep(1)) << "no match on a digit of 12";
    // Setting out wipes both step texts, so nothing from an earlier run carries over.
    row->gotoAdventure();
    EXPECT_EQ(row->in_adventure, 1);
    EXPECT_EQ(row->step_info, "");
    EXPECT_EQ(row->got_step_info, "");
    // Comparing the two stored times with each other keeps the test independent of the clock.
    EXPECT_EQ(row->finished_at - row->updated_at, model::_UserArea::kAdventureSeconds);
    // Passing true counts the adventure as cleared, which raises clear_count from 0 to 1.
    row->clearAdventure(true);
    EXPECT_EQ(row->in_adventure, 0);
    EXPECT_EQ(row->clear_count, 1);
    EXPECT_FALSE(row->isFinished());
}

TEST_F(AdventureRules, CompanionExperienceIsCappedAndSetsTheLevel) {
    hire({1});
    model::_UserCompanion::ptr bram = model::_UserCompanion::get(1);
    bram->addExp(90);
    EXPECT_EQ(bram->exp, 90);
    EXPECT_EQ(bram->level, 3) << "85 total experience reaches level 3";
    // The companion already has 90, so this sum would pass the limit by 90; the value stops at the
    // limit. The single point added next checks that it also holds when starting from the limit
    // itself.
    bram->addExp(model::_UserCompanion::kMaxExp);
    EXPECT_EQ(bram->exp, model::_UserCompanion::kMaxExp);
    bram->addExp(1);
    EXPECT_EQ(bram->exp, model::_UserCompanion::kMaxExp);
}

// The rule has two stages: the category must match or be empty, then the sub-category must be
// empty or name the item's own in its comma-separated list.
TEST_F(AdventureRules, CollectingBonusesMatchByCategoryAndSubCategoryText) {
    struct Case {
        const char* category;
        const char* subCategory;
        const char* itemCategory;
        const char* itemSubCategory;
        bool match;
    };
    const Case cases[] = {
        {"", "", "food", "soup", true},               // no category: every item
        {"material", "", "material", "ore", true},    // category only
        {"material", "", "food", "ore", false},       // wrong category
        {"material", "herb,fruit", "material", "fruit", true},
        {"material", "herb,fruit", "material", "ore", false},
        {"material", "herb", "food", "herb", false},  // the category still decides first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.subCategory + " vs " + c.itemCategory + "/" + c.itemSubCategory);
        // Companion and item are built in memory with only the compared fields set, so the cases
        // do not depend on the game data.
        model::_Companion companion;
        companion.collect_category = c.category;
        companion.collect_sub_category = c.subCategory;
        model::_Item item;
        item.category = c.itemCategory;
        item.sub_category = c.itemSubCategory;
        EXPECT_EQ(companion.compareType(item), c.match);
    }
}

TEST_F(AdventureRules, ThePartysBonusesAddUpOverTheMatchingCompanions) {
    hire({1, 2, 3, 4});  // wood/herb 1+10%, herb/fruit 2+15%, ore/mineral 1+20%, anything 1+5%
    const model::_UserCompanion::list party = model::_UserCompanion::getAll();
    const model::_Item::ptr moonleaf = model::_Item::findOne(1);  // material / herb
    ASSERT_TRUE(moonleaf);
    // Moonleaf is a herb, so companions 1, 2 and 4 count and the ore collector does not: 1 + 2 + 1
    // = 4 more items and 10 + 15 + 5 = 30 points of probability.
    EXPECT_EQ(myui::AdventurePrepare::getCompanionItemNum(*moonleaf, party), 1 + 2 + 1);
    EXPECT_EQ(myui::AdventurePrepare::getCompanionItemProbability(*moonleaf, party), 10 + 15 + 5);
}

TEST_F(AdventureRules, ADungeonsInfoMarkFollowsAnAdventureInOneOfItsAreas) {
    const model::_MapObject::ptr whisperwood = model::_MapObject::getByDungeonId(1);
    ASSERT_TRUE(whisperwood);
    // The table was emptied in SetUp, so the true argument is what gets the row made here. The
    // last expectation relies on that row being there.
    ASSERT_TRUE(model::_UserMapObject::get(whisperwood->id, true));
    // The second area is used, which shows that the mark does not depend on the dungeon's first
    // area alone.
    model::_UserArea::ptr deepGrove = model::_UserArea::add(model::_Area::get(1, 2));
    deepGrove->gotoAdventure();
    deepGrove.save();
    model::_UserMapObject::checkInfoAndUpdate(whisperwood);
    EXPECT_EQ(model::_UserMapObject::get(whisperwood->id)->is_info, 1);
    // False ends the adventure without counting it as cleared; the mark must go out all the same.
    deepGrove->clearAdventure(false);
    deepGrove.save();
    model::_UserMapObject::checkInfoAndUpdate(whisperwood);
    EXPECT_EQ(model::_UserMapObject::get(whisperwood->id)->is_info, 0);
    EXPECT_FALSE(model::_UserMapObject::add(whisperwood)) << "adding twice is a no-op";
}

}  // namespace
}  // namespace adventuretest
