// The battle characters as a player meets them on a phone: enemies with name plates and bars, the
// party with HP texts and command buttons, a damage number and status icons, audited at 640 x 960
// and 640 x 1136 with a screenshot of each state.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "BattleFixture.h"
#include "Model/BattleChara.h"
#include "Model/GlobalEntity.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TestHarness.h"

namespace battletest {
namespace {

using model::BattleChara;

// Runs the battle fixture once per phone size instead of at the design frame. The global objects
// are emptied before the base set-up and again after its tear-down, so that neither test size sees
// objects kept from another test.
class BattleDisplay : public BattleTest, public ::testing::WithParamInterface<platform::Size> {
protected:
    // Set in the constructor because BattleTest::SetUp() reads frame_ to decide whether to make an
    // audit and at what size to start the stage.
    BattleDisplay() { frame_ = GetParam(); }
    void SetUp() override {
        model::GlobalEntity::removeAllObjects();
        BattleTest::SetUp();
    }
    void TearDown() override {
        BattleTest::TearDown();
        model::GlobalEntity::removeAllObjects();
    }
};

TEST_P(BattleDisplay, FightersReadAndTheirCommandsTakeTaps) {
    // The audit exists only when frame_ differs from the design frame, and everything below
    // dereferences it.
    ASSERT_NE(audit_, nullptr);
    audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "battle_chara");
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    const platform::Point origin = platform::Director::getInstance().getVisibleOrigin();
    platform::Sprite* ground = platform::Sprite::create("kivoResources/alchemy/base/adventure_map_1.png");
    ASSERT_NE(ground, nullptr);
    ground->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    scene()->addChild(ground, -1);

    BattleChara* enemies[3] = {enemy(1), enemy(2), enemy(1)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(enemies[i], nullptr);
        enemies[i]->setPosition(origin.x + 60 + 100 * i, origin.y + visible.height - 190);
    }
    wear(2, 501, 50, "weapon");
    BattleChara* rina = player();
    ASSERT_NE(rina, nullptr);
    rina->setPosition(origin.x + 100, origin.y + 150);
    rina->showCommand();
    rina->updateCommandText();
    // player() reads the same user again, so this is a second fighter with equal stats; only its
    // command differs.
    BattleChara* other = player();
    ASSERT_NE(other, nullptr);
    other->setPosition(origin.x + 220, origin.y + 150);
    other->setCommandSkill(2);
    other->updateCommandText();
    other->showCommand();
    frame(30);
    EXPECT_TRUE(enemies[0]->getNameBase()->isVisible());
    EXPECT_FLOAT_EQ(enemies[0]->getNameBase()->getContentSize().width, 60.0f);  // (5 + 1) × 10
    EXPECT_FALSE(enemies[0]->getHpText()->isVisible());
    EXPECT_EQ(rina->getHpText()->getString(), "100/100");
    EXPECT_UI_AUDIT(*audit_, "battle characters: commands");

    enemies[1]->consumeHp(48);
    rina->consumeHp(25);
    // Twelve frames stop while the damage number is still up; the 60 frames after the audit let
    // both sequences end before the next state.
    frame(12);
    EXPECT_TRUE(enemies[1]->getDamageLabel()->getParent()->isVisible());
    EXPECT_UI_AUDIT(*audit_, "battle characters: damage");
    frame(60);

    rina->calcBuff({1.3f, 0, 0, 0}, 3);
    rina->showStatusIcon();
    // The slime's defence of 30 changes by 30 × 0.75 − 30 = −7.5, truncated to −7, which gives the
    // icon a reduction to show beside Rina's boost.
    enemies[0]->calcDebuff({0, 0.75f, 0, 0}, 2);
    enemies[0]->showStatusIcon();
    // 999 is more than the slime's 200 HP, so it falls.
    enemies[2]->consumeHp(999);
    frame(20);
    EXPECT_UI_AUDIT(*audit_, "battle characters: status and a fallen enemy");
}

INSTANTIATE_TEST_SUITE_P(Phones, BattleDisplay,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             // Both sizes are 640 wide, so the height alone tells the cases apart.
                             // The cast to int drops the decimal point that std::to_string would
                             // write for a float, which is not allowed in a test name.
                             return std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace battletest
