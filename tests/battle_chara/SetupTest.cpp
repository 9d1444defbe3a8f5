// Party fighters from the database: growth rows, weapons, level-ups and a missing growth row.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "Model/BattleChara.h"
#include "Model/_BattleStatus.h"
#include "Model/_Companion.h"
#include "Model/_UserCompanion.h"

namespace battletest {
namespace {

using FighterSetup = BattleTest;

TEST_F(FighterSetup, CompanionsFightWithTheirCharactersGrowthAndWeapon) {
    // Companion 1 is character 2: at level 50, hp 120 + 99 × 49 / 99 = 169 and atk 50 + 49 = 99.
    model::_UserCompanion::ptr row = model::_UserCompanion::add(model::_Companion::findOne(1), 50);
    ASSERT_TRUE(row);
    wear(2, 501, 100, "weapon");  // the magic rod: matk 12 × 1.25 = 15
    platform::RefPtr<model::BattleChara> bram(model::BattleChara::create());
    ASSERT_TRUE(bram->setupCompanion(row));
    EXPECT_TRUE(bram->isCompanion());
    EXPECT_EQ(bram->getCharaId(), 2);
    EXPECT_EQ(bram->getLevel(), 50);
    EXPECT_EQ(bram->getMaxHp(), 169);
    EXPECT_TRUE(bram->isMAtkAttack());
    bram->appendEquipmentParam();
    EXPECT_FLOAT_EQ(bram->getMAtk(), 10 + 49 + 15);

    // A level-up reads the growth row again; the bonus is then added once more, not twice.
    bram->updateStatus(*model::_BattleStatus::get(2), 51);
    EXPECT_FALSE(bram->isEquipmentApplied());
    bram->appendEquipmentParam();
    EXPECT_FLOAT_EQ(bram->getMAtk(), 10 + 50 + 15);
    bram->setHp(0);
    bram->recoverFull();
    EXPECT_EQ(bram->getHp(), bram->getMaxHp());
    EXPECT_EQ(bram->getMp(), bram->getMaxMp());
}

TEST_F(FighterSetup, AFighterWithoutGrowthRowIsRefused) {
    model::_UserCompanion::ptr row = model::_UserCompanion::add(model::_Companion::findOne(1), 1);
    ASSERT_TRUE(row);
    row->companion_id = 77;  // no such companion, so no character and no growth row
    platform::RefPtr<model::BattleChara> nobody(model::BattleChara::create());
    EXPECT_FALSE(nobody->setupCompanion(row));
}

}  // namespace
}  // namespace battletest
