// Stat changes, HP actions and their reports, and skill and item effects.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "Model/BattleChara.h"
#include "Model/SkillEffect.h"
#include "Model/_Equipment.h"
#include "Model/_Skill.h"
#include "UI/BattleStatusIcon.h"
#include "platform/scene/Label.h"
#include "platform/scene/ProgressTimer.h"

namespace battletest {
namespace {

using model::BattleChara;
using Actions = BattleTest;

constexpr int kSequenceFrames = 60;  // every reporting sequence ends within a second

TEST_F(Actions, BoostKeepsTheLargerChangeAndReductionTheSmaller) {
    BattleChara* rina = player();  // atk 45, def 10
    ASSERT_NE(rina, nullptr);
    // ceil(45 × 1.3) − 45 = 14; a later boost of ceil(45 × 1.25) − 45 = 12 keeps 14 and its turns.
    rina->calcBuff({1.3f, 0, 0, 0}, 3);
    rina->calcBuff({1.25f, 0, 0, 0}, 5);
    EXPECT_EQ(rina->getStatChange(BattleChara::kAtk).amount, 14);
    EXPECT_EQ(rina->getStatChange(BattleChara::kAtk).turns, 3);
    EXPECT_FLOAT_EQ(rina->getAtk(), 59.0f);

    // Reductions: 10 × 0.5 − 10 = −5, then 10 × 0.75 → −2 keeps −5; a factor 0 leaves a stat alone.
    rina->calcDebuff({0, 0.5f, 0, 0}, 2);
    rina->calcDebuff({0, 0.75f, 0, 0}, 4);
    EXPECT_EQ(rina->getStatChange(BattleChara::kDef).amount, -5);
    EXPECT_EQ(rina->getStatChange(BattleChara::kDef).turns, 2);
    EXPECT_EQ(rina->getStatChange(BattleChara::kMAtk).amount, 0);

    // The reduction with 2 turns goes after two turn ends, the boost after three.
    rina->clearAppend();
    EXPECT_EQ(rina->getStatChange(BattleChara::kDef).amount, -5);
    rina->clearAppend();
    EXPECT_EQ(rina->getStatChange(BattleChara::kDef).amount, 0);
    EXPECT_EQ(rina->getStatChange(BattleChara::kAtk).amount, 14);
    rina->clearAppend();
    EXPECT_EQ(rina->getStatChange(BattleChara::kAtk).amount, 0);
}

TEST_F(Actions, StatusIconFollowsTheChanges) {
    BattleChara* rina = player();
    ASSERT_NE(rina, nullptr);
    rina->calcBuff({1.3f, 0, 0, 0}, 3);
    rina->calcDebuff({0, 0, 0, 0.5f}, 3);
    rina->showStatusIcon();
    myui::BattleStatusIcon* icon = rina->getStatusIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->getFlag(0));   // atk up
    EXPECT_TRUE(icon->getFlag(7));   // mdef down
    EXPECT_FALSE(icon->getFlag(4));  // no atk down
    EXPECT_EQ(icon->getRunningSequence(), "atkUp");
    frame(kSequenceFrames);
    EXPECT_EQ(icon->getRunningSequence(), "mdefDown") << "the icon plays each change in turn";

    rina->cleanup();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(rina->getStatChange(BattleChara::kAtk).amount, 0);
}

TEST_F(Actions, HpActionsReportOnceEach) {
    auto recorder = testsupport::BusRecorder::listen({BattleChara::kEffectDoneEvent});
    BattleChara* slime = enemy(1);  // 200 HP
    ASSERT_NE(slime, nullptr);

    slime->consumeHp(0);
    EXPECT_EQ(slime->getDamageLabel()->getString(), "Miss");
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 0) << "reported when the sequence ends";
    frame(kSequenceFrames);
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 1);

    // A second hit cuts the first one's sequence short: both are still reported, once each.
    slime->consumeHp(50);
    frame(2);
    slime->consumeHp(30);
    frame(kSequenceFrames);
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 3);
    EXPECT_EQ(slime->getHp(), 120);
    EXPECT_EQ(slime->getDamageLabel()->getString(), "-30");
    EXPECT_FLOAT_EQ(slime->getHpBar()->getPercentage(), 60.0f);

    slime->healHp(500);
    frame(kSequenceFrames);
    EXPECT_EQ(slime->getHp(), 200);
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 4);

    // A full character, a dead one and a zero heal report at once and change nothing.
    slime->healHp(10);
    slime->consumeHp(999);
    frame(kSequenceFrames);
    EXPECT_TRUE(slime->isDied());
    EXPECT_FALSE(slime->isVisible()) << "a dead enemy is hidden when its effect ends";
    slime->healHp(10);
    slime->consumeHp(10);
    EXPECT_EQ(slime->getHp(), 0);
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 8);
}

TEST_F(Actions, RecoverRevivesTheDeadAndNeverLowersTheLiving) {
    auto recorder = testsupport::BusRecorder::listen({BattleChara::kEffectDoneEvent});
    BattleChara* rina = player();  // 100 HP
    ASSERT_NE(rina, nullptr);
    rina->setHp(80);
    rina->recover(30);
    EXPECT_EQ(rina->getHp(), 80) << "a living member keeps more HP than the recovery gives";
    rina->recover(90);
    frame(kSequenceFrames);
    EXPECT_EQ(rina->getHp(), 90);
    rina->setHp(0);
    rina->recover(30);
    frame(kSequenceFrames);
    EXPECT_EQ(rina->getHp(), 30);
    rina->setHp(0);
    rina->recover(500);
    frame(kSequenceFrames);
    EXPECT_EQ(rina->getHp(), 100);
    EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), 4);
}

TEST_F(Actions, EmptyMaximumHpDrawsAnEmptyBar) {
    BattleChara* broken = enemy(4);
    ASSERT_NE(broken, nullptr);
    EXPECT_FLOAT_EQ(broken->getHpBar()->getPercentage(), 0.0f);
    EXPECT_TRUE(broken->isDied());
}

TEST_F(Actions, EverySkillAndItemReportsAsOftenAsItCounts) {
    struct Case {
        int skill;
        int expectedReports;
    };
    // Party of the player and one more; two enemies. Skill 9 ("damage" with target 2) and skill 8
    // ("cut" with no HP share) have nothing or no HP to take, yet the battle must not wait.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skill " + std::to_string(c.skill));
        auto recorder = testsupport::BusRecorder::listen({BattleChara::kEffectDoneEvent});
        BattleChara* caster = player();
        BattleChara* other = player();
        BattleChara* first = enemy(1);
        BattleChara* second = enemy(2);
        ASSERT_TRUE(caster && other && first && second);
        other->setHp(50);
        const model::SkillEffect::Fighters party = {caster, other};
        const model::SkillEffect::Fighters enemies = {first, second};
        model::_Skill::ptr skill = model::_Skill::findOne(c.skill);
        ASSERT_TRUE(skill);
        EXPECT_EQ(model::SkillEffect::reportsOfSkill(*skill, party, enemies), c.expectedReports);
        model::SkillEffect::applySkill(*skill, caster, party, enemies, second);
        frame(kSequenceFrames);
        EXPECT_EQ(recorder->count(BattleChara::kEffectDoneEvent), c.expectedReports);
        EXPECT_EQ(caster->getMp(), 20 - skill->getUseMp());
        for (BattleChara* f : {caster, other, first, second}) f->removeFromParent();
    }
}

TEST_F(Actions, SkillEffectsChangeWhatTheirTypeSays) {
    BattleChara* caster = player();
    BattleChara* other = player();
    BattleChara* slime = enemy(1);
    BattleChara* imp = enemy(2);
    ASSERT_TRUE(caster && other && slime && imp);
    const model::SkillEffect::Fighters party = {caster, other};
    const model::SkillEffect::Fighters enemies = {slime, imp};

    // Spark: magic 30 × fire 1 against the imp's mdef 6 × fire factor 0: 30; no draw.
    model::SkillEffect::applySkill(*model::_Skill::findOne(1), caster, party, enemies, imp);
    EXPECT_EQ(imp->getHp(), 150 - 30);
    // Split: a fifth of the HP and half the MP of every enemy.
    model::SkillEffect::applySkill(*model::_Skill::findOne(7), caster, party, enemies, nullptr);
    EXPECT_EQ(slime->getHp(), 160);
    EXPECT_EQ(imp->getHp(), 96);
    EXPECT_EQ(slime->getMp(), 5);
    // Weaken lowers the enemies' defence: 30 × 0.75 − 30 = −7.5, truncated to −7.
    model::SkillEffect::applySkill(*model::_Skill::findOne(4), caster, party, enemies, nullptr);
    EXPECT_EQ(slime->getStatChange(BattleChara::kDef).amount, -7);
    EXPECT_EQ(slime->getStatChange(BattleChara::kDef).turns, 2);
    EXPECT_EQ(caster->getStatChange(BattleChara::kDef).amount, 0);

    // The potion heals every member by 25; a full one reports at once.
    other->setHp(50);
    model::_Equipment::ptr potion = model::_Equipment::get(503);
    EXPECT_EQ(model::SkillEffect::reportsOfItem(*potion, party), 2);
    model::SkillEffect::applyItem(*potion, party);
    EXPECT_EQ(other->getHp(), 75);
    EXPECT_EQ(caster->getHp(), 100);
    EXPECT_EQ(model::SkillEffect::reportsOfItem(*model::_Equipment::get(500), party), 0);
    frame(kSequenceFrames);
}

TEST_F(Actions, CommandsTakeTheCarriedItem) {
    BattleChara* rina = player();
    ASSERT_NE(rina, nullptr);
    rina->setCommandItem();
    EXPECT_TRUE(rina->isCommandNormal()) << "nothing carried: the attack";
    wear(1, 503, 50, "item");
    rina->setCommandItem();
    EXPECT_TRUE(rina->isCommandItem());
    EXPECT_EQ(rina->getCommandItemId(), 503);
    rina->updateCommandText();
    EXPECT_EQ(rina->getCommandText()->getString(), "Potion");
    rina->setCommandSkill(2);
    rina->updateCommandText();
    EXPECT_EQ(rina->getCommandText()->getString(), "Wave");
    rina->clearAppend();
    rina->updateCommandText();
    EXPECT_EQ(rina->getCommandText()->getString(), "Attack");
}

}  // namespace
}  // namespace battletest
