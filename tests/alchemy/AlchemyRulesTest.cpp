/*
 * Checks the alchemy rules in two layers. The plain tests feed hand-built compounds and numbers to
 * the calculations, without the player fixture; those on the Alchemy fixture use master data and a
 * player database. The fixture tests follow the course of a make: which compounds are known and
 * listed, how pieces are selected and checked, what quality results, and what execAlchemy writes
 * and reports. A selection maps slot numbers to owned pieces and has to match the number of makes
 * it is executed with. The last tests require an execution to be all or nothing, both in the
 * database and in the records held in memory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../items/InventoryDatabase.h"
#include "Analytics/AlchemyAnalytics.h"
#include "Mapping/database_error.h"
#include "Model/_Compound.h"
#include "Model/_CompoundItem.h"
#include "Model/_Recipe.h"
#include "Model/_User.h"
#include "Model/_UserCompound.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"

namespace {

using inventorytest::kNow;
using model::_Compound;
using model::_CompoundItem;
using model::_Recipe;
using model::_User;
using model::_UserCompound;
using model::_UserItem;
using model::_UserItemCollection;
using model::_UserTutorial;

using Counts = std::map<int, int>;
using Slots = std::vector<std::pair<int, int>>;  // (item id, pieces per make) for slots 1 ...

// Fills the numbered fields in order through a table of pointers, so slots[0] becomes m_id1 and
// m_val1. The table has five rows and the loop does not check the length, so pass five slots at
// most; those left out keep the compound's defaults.
_Compound compoundOf(const Slots& slots) {
    _Compound compound;
    int* fields[][2] = {{&compound.m_id1, &compound.m_val1},
                        {&compound.m_id2, &compound.m_val2},
                        {&compound.m_id3, &compound.m_val3},
                        {&compound.m_id4, &compound.m_val4},
                        {&compound.m_id5, &compound.m_val5}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        *fields[i][0] = slots[i].first;
        *fields[i][1] = slots[i].second;
    }
    return compound;
}

// Keeps the order of the list, so comparing the result also checks sorting and duplicates.
std::vector<int> idsOf(const _Compound::list& compounds) {
    std::vector<int> ids;
    for (const auto& compound : compounds) ids.push_back(compound->id);
    return ids;
}

// Keeps the order of the pieces, which lets the selection tests check which piece is taken first.
std::vector<int> qualitiesOf(const _UserItem::list& pieces) {
    std::vector<int> qualities;
    for (const auto& piece : pieces) qualities.push_back(piece->quality);
    return qualities;
}

// The average keeps its fraction, is multiplied by the factor and only then cut to an integer and
// held between 1 and 100. For {1, 2} x 1.5 that is 1.5 x 1.5 = 2.25, giving 2; cutting the average
// first would give 1.
TEST(AlchemyQuality, AverageTimesFactorInSinglePrecision) {
    struct Case {
        std::vector<int> qualities;
        float factor;
        int quality;
    };
    // The precision matters where the exact product lies just under a whole number. The float
    // nearest 0.7 is slightly too small: 90 times it rounds to 63 in single precision, but stays
    // at 62.99... in double precision and would be cut to 62.
    const std::vector<Case> cases = {
        {{30, 31}, 1.5f, 45},  // 30.5 x 1.5 = 45.75
        {{1, 2}, 1.5f, 2},     // the average is not truncated before the factor
        {{50}, 1.0f, 50},
        {{100, 100}, 1.5f, 100},  // capped
        {{1}, 0.5f, 1},           // held at 1
        {{0, 0}, 1.0f, 1},
        {{-40}, 1.0f, 1},
        {{90}, static_cast<float>(0.7), 63},  // 62 in double precision
        {{45}, static_cast<float>(1.4), 63},  // 62 in double precision
        {{INT_MAX, INT_MAX}, 1.5f, 100},      // no overflow on the way
        {{}, 1.5f, 1},                        // nothing to average
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.qualities) + " x " + std::to_string(c.factor));
        EXPECT_EQ(_Compound::calcAfterQuality(c.qualities, c.factor), c.quality);
    }
}

// Only a single lower-case letter from a to h picks a factor. Any other type, including a capital,
// an empty text or two letters, gives the neutral 1.0.
TEST(AlchemyQuality, FactorByCompoundType) {
    _CompoundItem additive;
    additive.a = 1.1;
    additive.b = 1.2;
    additive.c = 1.3;
    additive.d = 1.4;
    additive.e = 1.5;
    additive.f = 1.6;
    additive.g = 1.7;
    additive.h = 1.8;
    const std::vector<std::pair<std::string, double>> cases = {
        {"a", 1.1}, {"b", 1.2}, {"c", 1.3}, {"d", 1.4}, {"e", 1.5}, {"f", 1.6},
        {"g", 1.7}, {"h", 1.8}, {"i", 1.0}, {"A", 1.0}, {"", 1.0},  {"ab", 1.0}};
    for (const auto& [letter, factor] : cases) {
        SCOPED_TRACE(letter);
        EXPECT_DOUBLE_EQ(additive.getTypeValue(letter), factor);
    }
}

// The scarcest material decides: 5 pieces at 2 per make allow 2 makes, but 1 piece at 1 per make
// allows only 1. Needs of the same item are added up first, so 3 pieces for two slots of 1 give 3
// / 2 = 1. A slot without an item or need sets no limit, yet a compound in which no slot needs
// anything cannot be made. The result stops at 99999999.
TEST(AlchemyMakeable, FromCounts) {
    struct Case {
        const char* name;
        Slots slots;
        Counts counts;
        int makeable;
    };
    const std::vector<Case> cases = {
        {"two materials", {{1, 2}, {2, 1}}, {{1, 5}, {2, 1}}, 1},
        {"empty slots ignored", {{1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{1, 7}}, 3},
        {"missing count", {{1, 1}, {2, 1}}, {{1, 5}}, 0},
        {"no material", {}, {{1, 5}}, 0},
        {"slot needing nothing", {{1, 0}, {2, 1}}, {{2, 4}}, 4},
        {"only slots needing nothing", {{1, 0}, {2, -3}}, {{1, 4}, {2, 4}}, 0},
        {"one item in two slots shares its stock", {{1, 1}, {1, 1}}, {{1, 3}}, 1},
        {"large stock", {{1, 1}}, {{1, INT_MAX}}, 99999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compoundOf(c.slots).canCompoundNum(c.counts), c.makeable);
    }
    // Asked about one item and its need per make, INT_MAX stands for no limit, so such a slot
    // drops out when the smallest number is taken.
    EXPECT_EQ(_Compound::canCompoundNum(0, 3), INT_MAX);
    EXPECT_EQ(_Compound::canCompoundNum(1, 0), INT_MAX);
}

// Slots count from 1 to 5; numbers just outside, 0 and 6, read as an empty slot. The second slot
// here has an amount but no item: getMaterialNum still reports the 4, while getMaterialNeed treats
// the slot as needing nothing.
TEST(AlchemyMakeable, MaterialSlots) {
    const _Compound compound = compoundOf({{1, 2}, {0, 4}, {3, 1}, {0, 0}, {2, 5}});
    const std::vector<std::pair<int, int>> slots = {{0, 0}, {1, 2}, {0, 4}, {3, 1}, {0, 0}, {2, 5}, {0, 0}};
    for (int i = 0; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(compound.getMaterialId(i), slots[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(compound.getMaterialNum(i), slots[static_cast<std::size_t>(i)].second);
    }
    EXPECT_EQ(compound.getMaterialNeed(1, 3), 6);
    EXPECT_EQ(compound.getMaterialNeed(2, 3), 0);  // no item in the slot
    // The total need has to be worked out in 64 bits, since five times INT_MAX does not fit an
    // int.
    EXPECT_EQ(compound.getMaterialNeed(5, INT_MAX), 5LL * INT_MAX);
}

// A request is raised to at least 1 and lowered to what is makeable. The upper bound wins: with
// nothing makeable the result is 0, even though 3 were asked for. The request is 64 bits wide so
// that 99999999999 is limited rather than wrapped.
TEST(AlchemyMakeable, NumberOfMakesStaysInRange) {
    struct Case {
        std::int64_t requested;
        int makeable;
        int num;
    };
    const std::vector<Case> cases = {{0, 5, 1},
                                     {-3, 5, 1},
                                     {1, 5, 1},
                                     {5, 5, 5},
                                     {6, 5, 5},
                                     {99999999999LL, 5, 5},
                                     {3, 0, 0},
                                     {INT_MIN, INT_MAX, 1},
                                     {INT_MAX, INT_MAX, INT_MAX}};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " of " + std::to_string(c.makeable));
        EXPECT_EQ(_Compound::clampMakes(c.requested, c.makeable), c.num);
    }
}

// Adds a recorder for analytics events to the player fixture. The sender captures this object, so
// it must be removed before the fixture goes away.
class Alchemy : public inventorytest::PlayerFixture {
protected:
    // Also called by hand inside a test that needs a fresh player for each case, so it has to
    // reset the recorded events too.
    void SetUp() override {
        inventorytest::PlayerFixture::SetUp();
        events_.clear();
        // An event is stored as one line of text, its parts separated by spaces; the value is
        // appended only if there is one.
        analytics::AlchemyAnalytics::setSender([this](const std::string& category, const std::string& action,
                                                      const std::string& label, std::optional<int> value) {
            events_.push_back(category + " " + action + " " + label +
                              (value ? " " + std::to_string(*value) : ""));
        });
    }
    void TearDown() override {
        analytics::AlchemyAnalytics::setSender(nullptr);
        inventorytest::PlayerFixture::TearDown();
    }

    // Reported events in the order in which they were sent.
    std::vector<std::string> events_;

    // An unknown id is reported as a failure, but the empty pointer is still returned, so a caller
    // that dereferences it needs an id that exists.
    static _Compound::ptr compound(int id) {
        _Compound::ptr found = _Compound::findOne(id);
        EXPECT_TRUE(found) << id;
        return found;
    }
    // Adds one piece per quality and returns them in the same order, so herbs[1] is the piece with
    // the second quality listed.
    static _UserItem::list give(int itemId, const std::vector<int>& qualities) {
        _UserItem::list pieces;
        for (const int quality : qualities) pieces.push_back(_UserItem::addItem(itemId, quality));
        return pieces;
    }
};

// With 5 herbs and 1 water, compound 1 allows min(5 / 2, 1 / 1) = 1 make. Compound 3 takes 2 herbs
// per make over its two slots, so 5 / 2 = 2.
TEST_F(Alchemy, MakeableFromOwnedPieces) {
    give(1, {10, 20, 30, 40, 50});
    give(2, {10});
    struct Case {
        int compoundId;
        int makeable;
    };
    // 1: 2 herbs + 1 water; 3: herb in two slots; 4: no material; 5: herb slot needs 0; 6: 1 herb.
    const std::vector<Case> cases = {{1, 1}, {3, 2}, {4, 0}, {5, 1}, {6, 5}};
    // The same question is put with counts read beforehand and without them; both ways must agree.
    const Counts counts = _UserItem::getItemCounts();
    for (const Case c : cases) {
        SCOPED_TRACE(c.compoundId);
        _Compound::ptr found = compound(c.compoundId);
        EXPECT_EQ(found->canCompoundNum(), c.makeable);
        EXPECT_EQ(found->canCompoundNum(counts), c.makeable);
        EXPECT_EQ(found->canCompound(1), c.makeable > 0);
    }
    // These static forms take an item id and the need per make, whereas the one-argument
    // canCompound above takes the player's level.
    EXPECT_EQ(_Compound::canCompoundNum(1, 2), 2);
    EXPECT_EQ(_Compound::canCompoundNum(1, 6), 0);
    EXPECT_TRUE(_Compound::canCompound(1, 5));
    EXPECT_FALSE(_Compound::canCompound(2, 2));
}

// The level alone decides whether an entry is enabled; lacking materials only add a remark. The
// new mark needs a reached level, enough pieces and a product never made. The shadow goes away
// only when the product has been made and the level is reached, so the last row keeps it.
TEST_F(Alchemy, LevelDecidesTheListEntry) {
    give(1, {10});
    // Records are kept by product, not by compound: this marks item 10 as made, which compound 1
    // produces.
    _UserCompound::countup(10, 1);
    const auto made = _UserCompound::getAllMap();
    struct Case {
        const char* name;
        int compoundId;
        int playerLevel;
        Counts counts;
        bool enabled;
        bool showNew;
        bool shadow;
        const char* remark;
    };
    const std::vector<Case> cases = {
        {"level 5, player 4", 2, 4, {{1, 1}}, false, false, true, "Needs alchemy level 5"},
        {"level 5, player 5", 2, 5, {{1, 1}}, true, true, true, ""},
        {"level 5, player 9", 2, 9, {{1, 1}}, true, true, true, ""},
        {"reached but no pieces", 2, 5, {}, true, false, true, "Not enough materials"},
        {"made before", 1, 1, {{1, 2}, {2, 1}}, true, false, false, ""},
        {"made before, too few", 1, 1, {{1, 1}, {2, 1}}, true, false, false, "Not enough materials"},
        {"made before, level missing", 8, 1, {{1, 1}}, false, false, true, "Needs alchemy level 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const _Compound::ListMark mark = compound(c.compoundId)->getListMark(c.playerLevel, c.counts, made);
        EXPECT_EQ(mark.enabled, c.enabled);
        EXPECT_EQ(mark.showNew, c.showNew);
        EXPECT_EQ(mark.shadow, c.shadow);
        EXPECT_EQ(mark.remark, c.remark);
    }
    // Not a yes or no in the usual sense: 1 means that the level is still short and 0 that it is
    // reached.
    EXPECT_EQ(compound(2)->canCompoundLevel(4), 1);
    EXPECT_EQ(compound(2)->canCompoundLevel(5), 0);
}

// The herb is in stock, so only the level can refuse. A compound of level 15 may be tried from
// level 6, a gap of 9, but not from level 5, a gap of 10.
TEST_F(Alchemy, CompoundsFarAboveThePlayerCannotBeTried) {
    give(1, {10});
    struct Case {
        int playerLevel;
        bool can;
    };
    for (const Case c : {Case{5, false}, Case{6, true}, Case{15, true}, Case{20, true}}) {
        SCOPED_TRACE(c.playerLevel);
        EXPECT_EQ(compound(8)->canCompound(c.playerLevel), c.can);  // level 15
    }
}

TEST_F(Alchemy, KnownCompoundsFollowHeldRecipes) {
    struct Case {
        const char* name;
        std::vector<int> held;
        int recipeItemId;
        std::vector<int> compounds;
    };
    // A recipe item id of 0 means all held recipes. The result is ordered by compound id whatever
    // the order of the recipes, and a second copy of a recipe adds nothing.
    const std::vector<Case> cases = {
        {"no recipe", {}, 0, {}},
        {"herbal notes", {100}, 0, {1, 2}},
        {"two copies of one recipe", {100, 100}, 0, {1, 2}},
        {"both recipes", {101, 100}, 0, {1, 2, 3}},
        {"only the asked recipe", {100, 101}, 101, {3}},
        {"asked recipe not held", {101}, 100, {}},
        {"a recipe row on an item that is no recipe", {102}, 0, {}},
        {"asking for an item that is no recipe", {102}, 102, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the pieces of the case before must go first.
        player().dbExecQuery("DELETE FROM user_item;");
        for (const int itemId : c.held) _UserItem::addItem(itemId, 0);
        EXPECT_EQ(idsOf(_Recipe::findCanCompounds(c.recipeItemId)), c.compounds);
    }
    // The default argument asks for all held recipes; the last case left only item 102, which is
    // no recipe, so the list is empty.
    EXPECT_EQ(idsOf(_Recipe::findCanCompounds()), (std::vector<int>{}));
}

// The additives come back by id although 121 was given first, two pieces of 120 make one entry,
// and the herb is left out.
TEST_F(Alchemy, HeldAdditives) {
    EXPECT_TRUE(_CompoundItem::findHave().empty());
    give(121, {0});
    give(120, {5, 5});
    give(1, {5});
    std::vector<int> ids;
    for (const auto& additive : _CompoundItem::findHave()) ids.push_back(additive->id);
    EXPECT_EQ(ids, (std::vector<int>{120, 121}));
    ASSERT_TRUE(_CompoundItem::findOne(120)->getItem());
    EXPECT_EQ(_CompoundItem::findOne(120)->getItem()->name, "Catalyst");
}

TEST_F(Alchemy, MadeResultRecords) {
    EXPECT_TRUE(_UserCompound::isNew(10));
    _UserCompound::countup(10, 2);
    EXPECT_FALSE(_UserCompound::isNew(10));
    // Moving the clock between the two calls separates the times: the creation time must stay at
    // the first make while the update time follows the second.
    platform::Clock::setUnixTime(kNow + 60);
    _UserCompound::countup(10, 3);
    _UserCompound::countup(11, 0);
    EXPECT_TRUE(_UserCompound::isNew(11));  // a record with count 0 was never really made

    const auto made = _UserCompound::getAllMap();
    ASSERT_EQ(made.size(), 2u);
    const _UserCompound::ptr& potion = made.at(10);
    // The second call adds to the existing row, 2 + 3 = 5, instead of replacing it or adding
    // another.
    EXPECT_EQ(potion->count, 5);
    EXPECT_EQ(potion->user_id, static_cast<int>(_User::get().get_id()));
    EXPECT_EQ(potion->created_at, kNow);
    EXPECT_EQ(potion->updated_at, kNow + 60);
    EXPECT_EQ(_UserCompound::BaseMarrowdinModel::count("item_id = 10"), 1);
}

// A selection is enough only if each slot holds exactly its need times the number of makes, with
// owned pieces of the right item and no piece used twice, not even across slots. Keys are slot
// numbers, not item ids.
TEST_F(Alchemy, EnoughMeansExactlyTheNeedOfEveryWindow) {
    const _UserItem::list herbs = give(1, {10, 20, 30, 40, 50, 60});
    const _UserItem::list water = give(2, {10, 20});
    const _UserItem::list bread = give(3, {10});
    const _UserItem::list unknown = give(999, {10});  // no master row
    struct Case {
        const char* name;
        int compoundId;
        int num;
        _Compound::MaterialSelection selection;
        bool enough;
    };
    // Compound 1 needs 2 herbs and 1 water, so two makes take exactly 4 and 2. Surplus pieces are
    // refused like missing ones, since a selection names what will be used up. An empty list under
    // an unused slot counts as nothing offered.
    const std::vector<Case> cases = {
        {"exact", 1, 1, {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}}, true},
        {"exact for two makes", 1, 2, {{1, {herbs[0], herbs[1], herbs[2], herbs[3]}}, {2, water}}, true},
        {"one short", 1, 1, {{1, {herbs[0]}}, {2, {water[0]}}}, false},
        {"one too many", 1, 1, {{1, {herbs[0], herbs[1], herbs[2]}}, {2, {water[0]}}}, false},
        {"pieces under a slot without material",
         1,
         1,
         {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}, {3, {bread[0]}}},
         false},
        {"pieces under a slot number beyond five",
         1,
         1,
         {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}, {6, {bread[0]}}},
         false},
        {"an empty list under a slot without material",
         1,
         1,
         {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}, {3, {}}},
         true},
        {"window missing", 1, 1, {{1, {herbs[0], herbs[1]}}}, false},
        {"same piece twice", 1, 1, {{1, {herbs[0], herbs[0]}}, {2, {water[0]}}}, false},
        {"wrong item", 1, 1, {{1, {herbs[0], bread[0]}}, {2, {water[0]}}}, false},
        {"dummy piece", 1, 1, {{1, {herbs[0], _UserItem::dummy(1)}}, {2, {water[0]}}}, false},
        {"no make", 1, 0, {}, false},
        {"one piece in two slots", 3, 1, {{1, {herbs[0]}}, {2, {herbs[0]}}}, false},
        {"two pieces in two slots", 3, 1, {{1, {herbs[0]}}, {2, {herbs[1]}}}, true},
        {"no material at all", 4, 1, {}, false},
        {"slot needing nothing", 5, 1, {{2, {water[0]}}}, true},
        {"material missing from the master data", 9, 1, {{1, {herbs[0]}}}, false},
        {"... even with its pieces offered", 9, 1, {{1, {herbs[0]}}, {2, {unknown[0]}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compound(c.compoundId)->isEnough(c.num, c.selection), c.enough);
    }
}

TEST_F(Alchemy, AutomaticSelectionFromEitherEnd) {
    give(1, {40, 10, 60, 30, 20, 50});
    give(2, {7, 3});
    _Compound::ptr potion = compound(1);

    // The flag chooses the end to start from: false takes the lowest qualities first, true the
    // highest. Two makes need 4 herbs, so 50 and 60 stay unused.
    const auto low = potion->selectMaterials(2, false);
    EXPECT_EQ(qualitiesOf(low.at(1)), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(qualitiesOf(low.at(2)), (std::vector<int>{3, 7}));
    EXPECT_TRUE(potion->isEnough(2, low));

    const auto high = potion->selectMaterials(1, true);
    EXPECT_EQ(qualitiesOf(high.at(1)), (std::vector<int>{60, 50}));
    EXPECT_EQ(qualitiesOf(high.at(2)), (std::vector<int>{7}));

    // Too few pieces: the window gets what there is, and the selection is not enough.
    const auto short_ = potion->selectMaterials(3, false);
    // Three makes need 3 water but only 2 are owned, so the list is short and isEnough has to
    // reject it.
    EXPECT_EQ(short_.at(2).size(), 2u);
    EXPECT_FALSE(potion->isEnough(3, short_));

    // One item in two slots: the second slot takes the next pieces, never the first slot's.
    const auto twin = compound(3)->selectMaterials(2, true);
    EXPECT_EQ(qualitiesOf(twin.at(1)), (std::vector<int>{60, 50}));
    EXPECT_EQ(qualitiesOf(twin.at(2)), (std::vector<int>{40, 30}));
    EXPECT_TRUE(compound(3)->isEnough(2, twin));
}

TEST_F(Alchemy, ProductQualityFromTheSelection) {
    give(120, {1});
    give(121, {1});
    const _UserItem::list herbs = give(1, {30, 31, 90, 90});
    const _UserItem::list water = give(2, {30, 90});
    struct Case {
        const char* name;
        int compoundId;
        _Compound::MaterialSelection selection;
        int additive;
        int quality;
    };
    // An additive id of 0 means none. The quality is the average over the pieces times the factor
    // for the compound's type: (30 + 31 + 30) / 3 = 30.33 gives 30 alone, and x 1.5 = 45.5 gives
    // 45. A compound type or additive without a factor leaves the average as it is.
    const std::vector<Case> cases = {
        {"no additive", 1, {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}}, 0, 30},
        {"additive a = 1.5", 1, {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}}, 120, 45},
        {"additive a = 0.7", 1, {{1, {herbs[2], herbs[3]}}, {2, {water[1]}}}, 121, 63},
        {"type b takes factor b", 2, {{1, {herbs[2]}}}, 120, 45},
        {"type z ignores the additive", 6, {{1, {herbs[2]}}}, 120, 90},
        {"additive without factors", 1, {{1, {herbs[0], herbs[1]}}, {2, {water[0]}}}, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compound(c.compoundId)->calcAfterQuality(c.selection, c.additive), c.quality);
    }
}

// Follows a make of three through all the data it touches: materials, products, experience, the
// made record, the collection, the tutorial and the reported events.
TEST_F(Alchemy, ExecutionChangesThePlayerDataTogether) {
    give(100, {0});
    const _UserItem::list additive = give(120, {0});
    give(1, {30, 31, 32, 33, 34, 35, 90});
    give(2, {20, 40, 60, 99});
    _Compound::ptr potion = compound(1);  // 2 herbs + 1 water -> 2 potions, 20 exp, type a
    EXPECT_FALSE(_UserTutorial::isClear(_Compound::kFirstAlchemyTutorial));
    EXPECT_TRUE(_UserItemCollection::isNew(10));

    // Taking the lowest qualities uses the herbs from 30 to 35 and the water of 20, 40 and 60,
    // which leaves one herb of 90 and one water of 99 for the second make.
    const auto selection = potion->selectMaterials(3, false);
    ASSERT_TRUE(potion->isEnough(3, selection));
    // The ids are noted before the execution so that the used pieces can be looked up afterwards
    // and shown to be gone.
    std::vector<std::int64_t> used;
    for (const auto& [slot, pieces] : selection)
        for (const auto& piece : pieces) used.push_back(piece.get_id());

    const auto product = potion->execAlchemy(3, selection, 120);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(events_, (std::vector<std::string>{"alchemy 10 52 6", "alchemy_use_item 120 0"}));
    // (30 + 31 + 32 + 33 + 34 + 35 + 20 + 40 + 60) / 9 = 35 x 1.5 = 52.5
    EXPECT_EQ(product->itemId, 10);
    // The average runs over all nine pieces together. Averaging each slot first would give (32.5 +
    // 40) / 2 = 36.25 and a quality of 54.
    EXPECT_EQ(product->quality, 52);
    EXPECT_EQ(product->count, 6);
    EXPECT_EQ(product->pieces.size(), 6u);

    EXPECT_TRUE(_UserItem::getItems(used).empty());
    EXPECT_EQ(qualitiesOf(_UserItem::findHaveItems("quality", {1, 2})), (std::vector<int>{90, 99}));
    const _UserItem::list potions = _UserItem::findHaveItems({10});
    ASSERT_EQ(potions.size(), 6u);
    for (const auto& piece : potions) EXPECT_EQ(piece->quality, 52);
    EXPECT_EQ(_UserItem::findHaveCount(120, 0), 1);  // the additive is kept
    EXPECT_TRUE(additive[0]);
    EXPECT_EQ(_UserItem::findHaveCount(100, 0), 1);  // so is the recipe

    _User::ptr user = _User::get();
    // Three makes at 20 each. The row is read as well, which shows that the value was saved and
    // not just changed in memory.
    EXPECT_EQ(user->alchemy_exp, 60);
    EXPECT_EQ(user->alchemy_level, 2);
    EXPECT_EQ(rowCount("SELECT alchemy_exp FROM user;"), 60);
    EXPECT_EQ(_UserCompound::findOne("item_id = 10")->count, 6);
    EXPECT_FALSE(_UserCompound::isNew(10));
    EXPECT_FALSE(_UserItemCollection::isNew(10));
    EXPECT_TRUE(_UserTutorial::isClear(_Compound::kFirstAlchemyTutorial));
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_tutorial WHERE tutorial_id = 11 AND cleared = 1;"), 1);

    // A second make adds to the record and leaves the tutorial row alone.
    give(1, {80});
    // With the new herb there are 90 and 80 left besides the water of 99, just enough for one
    // make.
    const auto again = potion->selectMaterials(1, true);
    const auto second = potion->execAlchemy(1, again, 0);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->quality, 89);  // (90 + 80 + 99) / 3
    EXPECT_EQ(events_.back(), "alchemy 10 89 2");
    // Without an additive a make reports one event, so the total rises from 2 to 3.
    EXPECT_EQ(events_.size(), 3u);
    EXPECT_EQ(_UserCompound::findOne("item_id = 10")->count, 8);
    EXPECT_EQ(_User::get()->alchemy_exp, 80);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_tutorial;"), 1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item_collection WHERE item_id = 10;"), 1);
}

// A refusal returns no value and throws nothing, and it must come before any write: the snapshot
// of the player data has to stay the same after each case.
TEST_F(Alchemy, RefusedExecutionsChangeNothing) {
    give(1, {10, 20, 30});
    give(2, {10});
    give(121, {0});
    _Compound::ptr potion = compound(1);
    const auto selection = potion->selectMaterials(1, false);
    ASSERT_TRUE(potion->isEnough(1, selection));
    const std::string before = inventorytest::snapshot(player());

    struct Case {
        const char* name;
        int compoundId;
        int num;
        _Compound::MaterialSelection selection;
        int additive;
    };
    // The additive case holds 121 but asks for 120, so owning some other additive does not help.
    // The last case selects its pieces for the same two makes, leaving the size of the product
    // count as the point under test.
    const std::vector<Case> cases = {
        {"selection for another number", 1, 2, selection, 0},
        {"no make", 1, 0, selection, 0},
        {"additive not held", 1, 1, selection, 120},
        {"compound without material", 4, 1, {}, 0},
        {"products beyond the integer range", 7, 2, potion->selectMaterials(2, false), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(compound(c.compoundId)->execAlchemy(c.num, c.selection, c.additive).has_value());
        EXPECT_EQ(inventorytest::snapshot(player()), before);
    }

    // Without a player row the execution is refused too, and the pieces stay: 3 herbs, 1 water and
    // 1 additive make 5 rows.
    player().dbExecQuery("DELETE FROM user;");
    EXPECT_FALSE(potion->execAlchemy(1, selection, 0).has_value());
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item;"), 5);
    EXPECT_TRUE(events_.empty());
}

// Lets the execution fail at one step after another and requires a complete return to the state
// before. The later the failing step, the more earlier writes have to be undone.
TEST_F(Alchemy, AFailureInsideLeavesEverythingAsBefore) {
    struct Case {
        const char* name;
        const char* trigger;
    };
    // Each trigger breaks one step of the execution, from the first write to the last.
    const std::vector<Case> cases = {
        {"saving the player", "BEFORE UPDATE ON user"},
        {"deleting a material", "BEFORE DELETE ON user_item"},
        {"adding a product", "BEFORE INSERT ON user_item"},
        {"collecting the product", "BEFORE INSERT ON user_item_collection"},
        {"recording the make", "BEFORE INSERT ON user_compound"},
        {"clearing the tutorial", "BEFORE INSERT ON user_tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with a new player, because the retry at the end of the loop changes the
        // data.
        SetUp();
        const _UserItem::list herbs = give(1, {30, 40, 50});
        const _UserItem::list water = give(2, {60});
        give(120, {0});
        _Compound::ptr potion = compound(1);
        const auto selection = potion->selectMaterials(1, false);
        ASSERT_TRUE(potion->isEnough(1, selection));
        // RAISE(ABORT) undoes only the statement that fired the trigger, so writes made earlier in
        // the execution disappear only if the surrounding transaction is rolled back.
        player().dbExecQuery(std::string("CREATE TRIGGER broken ") + c.trigger +
                             " BEGIN SELECT RAISE(ABORT, 'broken step'); END;");
        const std::string before = inventorytest::snapshot(player());
        // Held across the failure on purpose: the checks below read this same record, not one
        // fetched afterwards.
        _User::ptr user = _User::get();

        // Makes sure that an event seen after the throw can only come from the failed execution.
        events_.clear();
        EXPECT_THROW(potion->execAlchemy(1, selection, 120), marrowdin::database_error);
        EXPECT_TRUE(events_.empty());  // nothing was made, so nothing is reported

        // The trigger has to go before the retry, which would otherwise fail at the same step.
        player().dbExecQuery("DROP TRIGGER broken;");
        EXPECT_EQ(inventorytest::snapshot(player()), before);
        // A transaction left open would take in the writes that follow.
        EXPECT_FALSE(player().inTransaction());
        // The records in memory read their rows again: no rolled-back value can be saved later.
        EXPECT_EQ(user->alchemy_exp, 0);
        EXPECT_EQ(user->alchemy_level, 1);
        // The selected pieces must still be valid records with their qualities, since the retry
        // passes the same selection again.
        for (const auto& [slot, pieces] : selection) {
            for (const auto& piece : pieces) {
                EXPECT_TRUE(piece);
                EXPECT_GT(piece->quality, 0);
            }
        }
        EXPECT_FALSE(_UserTutorial::isClear(_Compound::kFirstAlchemyTutorial));
        EXPECT_TRUE(_UserItemCollection::isNew(10));
        EXPECT_TRUE(_UserCompound::isNew(10));
        // And the same selection still works once the fault is gone.
        ASSERT_TRUE(potion->execAlchemy(1, selection, 120).has_value());
        // One make of compound 1 yields 2 potions; more would mean that products of the failed
        // attempt had stayed.
        EXPECT_EQ(_UserItem::findHaveCount(10, 0), 2);
    }
}

}  // namespace
