// The damage rule against values worked out by hand from the C library's default sequence:
// draw #1 is 0 (u × 100 = 0), #2 gives 0.0985, #3 4.163, #4 is 379337186.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "BattleFixture.h"
#include "Model/BattleChara.h"

namespace battletest {
namespace {

constexpr long kFourthDraw = 379337186;

using Damage = BattleTest;

TEST_F(Damage, NormalAttacksDrawCriticalThenEvasion) {
    struct Case {
        const char* name;
        std::function<model::BattleChara*()> attacker;
        std::function<model::BattleChara*()> defender;
        int skip;  // draws made before the attack
        int expected;
        bool critical;
    };
    const Case cases[] = {
        // Draw #1 is 0, which is within every critical chance, even a luck gap of 0: 70 × 1.5.
        {"critical at the first draw", [this] { return enemy(1); }, [this] { return enemy(1); }, 0, 105,
         true},
        // #2 (0.0985) is no critical at gap 0, #3 (4.16) no evasion at gap 0: 100 × 1 − 30 × 1.
        {"plain hit", [this] { return enemy(1); }, [this] { return enemy(1); }, 1, 70, false},
        // Agility gap 30: evasion chance 30 × 0.3 = 9 ≥ 4.16, a miss.
        {"miss", [this] { return enemy(1); }, [this] { return enemy(3); }, 1, 0, false},
        // A critical hit cannot be evaded: 100 against defence 0 × 1.5.
        {"critical beats evasion", [this] { return enemy(1); }, [this] { return enemy(3); }, 0, 150, true},
        // 33 × 0.5 − 30 is below 0 for both weights: still 1.
        {"minimum of 1", [this] { return enemy(3); }, [this] { return enemy(1); }, 1, 1, false},
        // 16.5 is truncated to 16 before the second 16.5 is added: 32, not 33.
        {"truncated after each term", [this] { return enemy(3); }, [this] { return enemy(3); }, 1, 32, false},
        // The imp attacks with magic: matk 40 × fire 1 − mdef 20 × 1.
        {"magic attack", [this] { return enemy(2); }, [this] { return enemy(1); }, 1, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned short origin[3] = {0, 0, 0};
        seed48(origin);
        model::BattleChara* attacker = c.attacker();
        model::BattleChara* defender = c.defender();
        ASSERT_NE(attacker, nullptr);
        ASSERT_NE(defender, nullptr);
        skipDraws(c.skip);
        EXPECT_EQ(defender->calcDamage(attacker), c.expected);
        EXPECT_EQ(defender->isCritical(), c.critical);
        if (c.skip == 1) {
            EXPECT_EQ(lrand48(), kFourthDraw) << "an attack draws exactly twice";
        }
        attacker->removeFromParent();
        defender->removeFromParent();
    }
}

TEST_F(Damage, AttributeDefencesOfEnemiesAndWornArmour) {
    // Fire 0.5 and none 0.5 at power 100 against the imp's defence 40 (fire factor 0, none 1):
    // none 50 − 40 = 10, fire 50 − 0 = 50; no draw is made.
    model::BattleChara* imp = enemy(2);
    model::AttributeParam half;
    half[0] = 0.5f;
    half[1] = 0.5f;
    EXPECT_EQ(imp->calcDamage(100, half, false), 60);
    EXPECT_EQ(lrand48(), 0) << "the power form draws nothing";

    // The player wears a coat (def 8, mdef 4, fire 0.5): def 10 + 8 = 18, mdef 12 + 4 = 16.
    wear(1, 502, 50, "armor");
    model::BattleChara* rina = player();
    ASSERT_NE(rina, nullptr);
    EXPECT_EQ(rina->getMaxHp(), 120);  // 100 + the coat's 20
    // Magic fire 40 against 16 − 4 × (1 − 0.5) = 14: 26.
    model::AttributeParam fire;
    fire[1] = 1.0f;
    EXPECT_EQ(rina->calcDamage(40, fire, true), 26);
    // Physical none 100 against 18 − 8 × (1 − 1): 82.
    EXPECT_EQ(rina->calcDamage(100, model::AttributeParam::pureNone(), false), 82);
}

TEST_F(Damage, WeaponsGiveAttackTypeAndAttributes) {
    model::BattleChara* bare = player();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->isAtkAttack());
    EXPECT_FLOAT_EQ(bare->getAttributeAtk()[0], 1.0f);
    model::BattleChara* imp = enemy(2);
    skipDraws(1);
    EXPECT_EQ(imp->calcDamage(bare), 5);  // 45 − 40

    // A fire sword (atk 20; none 0.5, fire 0.5) at quality 50: 65 × 0.5 − 40 is nothing,
    // 65 × 0.5 − 0 = 32.5 counts 32.
    wear(1, 500, 50, "weapon");
    model::BattleChara* armed = player();
    ASSERT_NE(armed, nullptr);
    EXPECT_FLOAT_EQ(armed->getAtk(), 65.0f);
    EXPECT_FLOAT_EQ(armed->getAttributeAtk()[1], 0.5f);
    unsigned short origin[3] = {0, 0, 0};
    seed48(origin);
    skipDraws(1);
    EXPECT_EQ(imp->calcDamage(armed), 32);
}

TEST_F(Damage, EquipmentBonusIsAddedOnceAndScaledByQuality) {
    wear(1, 500, 100, "weapon");  // atk 20 × 1.25
    wear(1, 502, 0, "armor");     // hp 20 × 0.75, def 8 × 0.75
    wear(1, 503, 100, "item");    // a carried potion adds nothing
    model::BattleChara* rina = player();
    ASSERT_NE(rina, nullptr);
    EXPECT_EQ(rina->getBaseStat(model::BattleChara::kAtk), 45 + 25);
    EXPECT_EQ(rina->getBaseStat(model::BattleChara::kDef), 10 + 6);
    EXPECT_EQ(rina->getMaxHp(), 115);
    rina->appendEquipmentParam();
    EXPECT_EQ(rina->getMaxHp(), 115) << "a second call adds nothing";
}

}  // namespace
}  // namespace battletest
