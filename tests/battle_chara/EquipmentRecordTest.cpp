// Equipment records, growth rows and skill queries over the small fixture world.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "Model/_BattleStatus.h"
#include "Model/_Equipment.h"
#include "Model/_Skill.h"
#include "Model/_UserEquipment.h"

namespace battletest {
namespace {

// scaled() is static and works on plain numbers, so this test needs neither fixture nor database.
// The last case tells truncation from rounding: 9 at quality 1 is 9 × 0.755 = 6.795, which must
// give 6, not 7.
TEST(EquipmentScaling, QualityScalesTheValueAndTruncates) {
    struct Case {
        double value;
        int quality;
        int expected;
    };
    // 20 × ((q − 50) / 200 + 1): 0.75 at 0, 1 at 50, 1.115 at 73 (22.3), 1.25 at 100. A negative
    // value truncates toward zero: −7 × 0.75 = −5.25.
    const Case cases[] = {{20, 50, 20}, {20, 100, 25}, {20, 0, 15}, {20, 73, 22},
                          {-7, 0, -5},  {0, 100, 0},   {9, 1, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(model::_Equipment::scaled(c.value, c.quality), c.expected)
            << c.value << " at quality " << c.quality;
    }
}

// Growth is a straight line, base + (max − base) × (level − 1) / 99, so level 1 gives exactly the
// base and level 100 exactly the maximum.
TEST(BattleStatusGrowth, LevelsRoundToTheNearestValue) {
    struct Case {
        // The maximum comes before the base, in the order calc() takes them; swapping the two
        // would turn rising growth into falling growth.
        int max, base, level, expected;
    };
    const Case cases[] = {
        {109, 10, 1, 10},
        {109, 10, 50, 59},
        {109, 10, 100, 109},
        // 10 + 10 × 49 / 99 = 14.95 rounds up; truncation would give 14.
        {20, 10, 50, 15},
        // Falling growth: 20 − 10 × 49 / 99 = 15.05 and 20 − 10 × 59 / 99 = 14.04.
        {10, 20, 50, 15},
        {10, 20, 60, 14},
        // Negative values round away from zero: −10 × 49 / 99 = −4.95 gives −5, not −4.
        {-10, 0, 50, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::_BattleStatus::calc(c.max, c.base, c.level), c.expected)
            << "max " << c.max << " base " << c.base << " level " << c.level;
    }
}

using EquipmentRecords = BattleTest;

TEST_F(EquipmentRecords, LookupsGoByItemSlotAndWearer) {
    model::_Equipment::ptr sword = model::_Equipment::get(500);
    // Stops the test here on a null record, because the lines below dereference it.
    ASSERT_TRUE(sword);
    EXPECT_TRUE(sword->isWeapon());
    EXPECT_TRUE(sword->isNormalAttack());
    // Item 501 is a weapon too, as the slot lookup further down shows, so being a weapon is not
    // enough to make a normal attack.
    EXPECT_FALSE(model::_Equipment::get(501)->isNormalAttack());
    EXPECT_FALSE(model::_Equipment::get(502)->isNormalAttack());  // armour is no weapon
    EXPECT_FALSE(model::_Equipment::get(1));                      // a record id is not an item id
    EXPECT_EQ(sword->getItem()->name, "Fire Sword");

    // ",1,12," admits 1 and 12 and neither 2 nor 11 (nor 21, which contains a 1).
    for (int id : {1, 12}) EXPECT_TRUE(sword->canEquipment(id)) << id;
    for (int id : {2, 11, 21, 0}) EXPECT_FALSE(sword->canEquipment(id)) << id;

    // Reduces records to their item ids, so one comparison checks the content, the order and the
    // count of a result.
    auto itemsOf = [](const model::_Equipment::list& records) {
        std::vector<int> ids;
        for (const auto& r : records) ids.push_back(r->item_id);
        return ids;
    };
    // Braces make a list with the single element 500; parentheses would make 500 zeros.
    EXPECT_EQ(itemsOf(model::_Equipment::get("weapon", 1)), std::vector<int>{500});
    EXPECT_EQ(itemsOf(model::_Equipment::get("weapon", 2)), std::vector<int>{501});
    // Wearer 11 has no weapon here, although the sword's list holds both "1" and "12": ids must
    // match whole entries.
    EXPECT_EQ(itemsOf(model::_Equipment::get("weapon", 11)), std::vector<int>{});
    EXPECT_EQ(itemsOf(model::_Equipment::get("armor", 2)), std::vector<int>{502});
    // A slot text is data, never SQL.
    EXPECT_TRUE(model::_Equipment::get("weapon' OR '1'='1", 1).empty());
}

TEST_F(EquipmentRecords, SlotRowsAreFoundPerCharacterAndSlot) {
    // With no rows yet, the lookup by slot gives a null pointer and the lookup by character an
    // empty list.
    EXPECT_FALSE(model::_UserEquipment::get(1, "weapon"));
    EXPECT_TRUE(model::_UserEquipment::get(1).empty());

    model::_UserEquipment::ptr row = model::_UserEquipment::add(1, 500, 73, "weapon");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user_id, 1);
    EXPECT_GT(row->created_at, 0);
    // A fresh row carries the same time in both fields.
    EXPECT_EQ(row->created_at, row->updated_at);
    // The next two rows differ from the first in slot or in character, so a lookup that ignored
    // either half of the key could return the wrong one.
    model::_UserEquipment::add(1, 502, 40, "armor");
    model::_UserEquipment::add(2, 501, 50, "weapon");

    model::_UserEquipment::ptr found = model::_UserEquipment::get(1, "weapon");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->item_id, 500);
    EXPECT_EQ(found->quality, 73);
    // The same figure as in the scaling table: 20 × 1.115 = 22.3, truncated to 22.
    EXPECT_EQ(found->getEquipment()->getAtk(found->quality), 22);
    EXPECT_EQ(found->getItem()->name, "Fire Sword");
    EXPECT_EQ(model::_UserEquipment::get(1).size(), 2u);
    EXPECT_FALSE(model::_UserEquipment::get(1, "shield"));
    EXPECT_EQ(model::_UserEquipment::get(2, "weapon")->item_id, 501);
}

TEST_F(EquipmentRecords, SkillsAreMasteredByLevel) {
    auto idsOf = [](const model::_Skill::list& skills) {
        std::vector<int> ids;
        for (const auto& s : skills) ids.push_back(s->id);
        return ids;
    };
    EXPECT_EQ(idsOf(model::_Skill::findMastery(1, 1)), std::vector<int>{1});
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(idsOf(model::_Skill::findMastery(1, 4)), (std::vector<int>{1, 2}));
    EXPECT_EQ(idsOf(model::_Skill::findMastery(1, 99)), (std::vector<int>{1, 2, 3, 4}));
    // findMastery() gathers what has been learned up to a level, while findMasteryByCurrent()
    // looks at that one level: a skill is learned at 3 and none at 2.
    EXPECT_EQ(model::_Skill::findMasteryByCurrent(1, 3)->name, "Wave");
    EXPECT_FALSE(model::_Skill::findMasteryByCurrent(1, 2));

    model::_Skill::ptr spark = model::_Skill::findOne(1);
    const model::AttributeParam a = spark->getAttributeParam();
    EXPECT_FLOAT_EQ(a[0], 0.0f);
    EXPECT_FLOAT_EQ(a[1], 1.0f);
    EXPECT_FALSE(spark->hasEffect());
    // 1.25 has an exact binary form, so a plain comparison of floats holds.
    EXPECT_EQ(model::_Skill::findOne(3)->getBuff().atk, 1.25f);
    // Level 100 gives the whole growth, 120 + 99 = 219. Character 7 has no growth row, which gives
    // null.
    EXPECT_EQ(model::_BattleStatus::get(2)->getHp(100), 219);
    EXPECT_FALSE(model::_BattleStatus::get(7));
}

}  // namespace
}  // namespace battletest
