// The board's draws and records without the screen: step kinds, the die, encounters, the enemy
// pick, the item find with companions, and the battle row.
#include <cstdlib>
#include <vector>

#include "BoardFixture.h"
#include "Model/AreaItemFind.h"
#include "Model/BattleChara.h"
#include "Model/_AreaEnemy.h"
#include "Model/_AreaStep.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserBattle.h"
#include "Model/_UserTutorial.h"

namespace boardtest {
namespace {

// Both piece counts start at 1, and a test that needs another step type, an encounter chance or
// more pieces changes the returned step itself.
model::_AreaStep plainStep(int normal, int rare) {
    model::_AreaStep step;
    step.step_type = "step";
    step.normal_probability = normal;
    step.rare_probability = rare;
    step.normal_num = 1;
    step.rare_num = 1;
    return step;
}

TEST_F(BoardTest, StepKindsFollowTheWeightsWithTheRestOfAHundredEmpty) {
    struct Case {
        int normal, rare, total;
        std::vector<std::pair<int, int>> vToKind;
    };
    // Each v sits on an edge of a range. With 30/10, 0-29 is kind 1, 30-39 is kind 2 and 40-99 is
    // kind 0. With 80/40 the weights pass a hundred, so the total grows to 120 and no value is
    // left for kind 0.
    const std::vector<Case> cases = {
        {30, 10, 100, {{0, 1}, {29, 1}, {30, 2}, {39, 2}, {40, 0}, {99, 0}}},
        {80, 40, 120, {{0, 1}, {79, 1}, {80, 2}, {119, 2}}},
        {0, 0, 100, {{0, 0}, {99, 0}}},
    };
    for (const Case& c : cases) {
        const model::_AreaStep step = plainStep(c.normal, c.rare);
        EXPECT_EQ(step.getTotalWeight(), c.total) << c.normal << "/" << c.rare;
        for (const auto& [v, kind] : c.vToKind) EXPECT_EQ(step.kindFor(v), kind) << c.normal << "/" << c.rare << " v " << v;
    }
}

TEST_F(BoardTest, TheFirstDrawsOfAFreshProcessGiveTheReferenceKindsAndDice) {
    // Reference outcomes of draws 1-10 from a fresh generator.
    model::_AreaStep step = plainStep(40, 10);
    std::vector<int> kinds;
    for (int i = 0; i < 10; ++i) kinds.push_back(step.drawStep());
    // Weights 40/10 make 0-39 kind 1, 40-49 kind 2 and 50-99 kind 0, so the closing 2, 0, 2 means
    // that draws 8 and 10 fell in 40-49 and draw 9 at 50 or above.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 0, 2}));

    // Kinds and dice share one generator, so without this reset the dice would go on from draw 11.
    resetGenerator();
    // An open lesson forces the throw from step 0 to six, which would hide the drawn values, so it
    // is marked as cleared first.
    model::_UserTutorial::clear(scene::AdventureMapScene::kTutorial);
    std::vector<int> dice;
    for (int i = 0; i < 10; ++i) dice.push_back(scene::AdventureMapScene::drawDice(0));
    EXPECT_EQ(dice, (std::vector<int>{1, 2, 6, 5, 3, 6, 1, 6, 5, 2}));
}

TEST_F(BoardTest, WhileTheBoardLessonIsOpenTheFirstThrowIsSixAndStillDraws) {
    ASSERT_FALSE(model::_UserTutorial::isClear(scene::AdventureMapScene::kTutorial));
    EXPECT_EQ(scene::AdventureMapScene::drawDice(0), 6);
    // The draw was made: the next one is reference draw 2 (result 2), off the first step.
    EXPECT_EQ(scene::AdventureMapScene::drawDice(1), 2);
}

TEST_F(BoardTest, AnEnemyStepConsumesItsDrawAndAlwaysFights) {
    // With both weights at 0 a plain step could only give kind 0, so the kEnemy result must come
    // from the step type.
    model::_AreaStep enemy = plainStep(0, 0);
    enemy.step_type = "enemy";
    EXPECT_EQ(enemy.drawStep(), model::_AreaStep::kEnemy);
    // An unseeded lrand48() gives 0 first and 2116118 second, so a 0 here would mean that the
    // enemy step had not drawn.
    EXPECT_EQ(lrand48(), 2116118) << "draw 1 went to the enemy step";
}

TEST_F(BoardTest, EncountersRollOnlyOnPlainStepsWithAChanceAndAGroup) {
    model::_AreaStep step = plainStep(50, 10);
    step.enemy_probability = 20;
    step.enemy_group_id = 1;
    // u of draws 1-5 times 100: 0 0 4 17 36.
    std::vector<bool> met;
    for (int i = 0; i < 5; ++i) met.push_back(step.drawEnemyEncount());
    // A value below the chance of 20 is a meeting: 0, 0, 4 and 17 pass, 36 does not.
    EXPECT_EQ(met, (std::vector<bool>{true, true, true, true, false}));
    resetGenerator();
    // Both copies keep the chance of 20 and differ from the eligible step in one field each, so
    // each refusal has a single cause.
    model::_AreaStep goal = step;
    goal.step_type = "goal";
    model::_AreaStep noGroup = step;
    noGroup.enemy_group_id = 0;
    EXPECT_FALSE(goal.drawEnemyEncount());
    EXPECT_FALSE(noGroup.drawEnemyEncount());
    EXPECT_EQ(lrand48(), 0) << "ineligible steps do not draw";
}

TEST_F(BoardTest, AGroupWithoutPartiesGivesNoBattleAndNoDraw) {
    EXPECT_FALSE(model::_AreaEnemy::canDraw(987654));
    EXPECT_FALSE(model::_AreaEnemy::drawEnemy(987654));
    // This check takes draw 1 itself, so the pick from group 1 below does not start on the
    // generator's first value.
    EXPECT_EQ(lrand48(), 0);
    // Group 1 (50/30/20): the first draws pick the first party.
    ASSERT_TRUE(model::_AreaEnemy::canDraw(1));
    const model::_AreaEnemy::ptr pick = model::_AreaEnemy::drawEnemy(1);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->enemy_party_id, 11);
}

TEST_F(BoardTest, AWeightedPickNeverTakesARowOfWeightZero) {
    // A roll of 0 would stop at the first row if a weight of zero still covered a value.
    EXPECT_EQ(model::AreaItemFind::pickRow({0, 10}, 0), 1);
    EXPECT_EQ(model::AreaItemFind::pickRow({50, 30, 20}, 49), 0);
    // The running sums are 50, 80 and 100, and a roll equal to a sum belongs to the next row: 49
    // is row 0, 50 is row 1, 99 is row 2.
    EXPECT_EQ(model::AreaItemFind::pickRow({50, 30, 20}, 50), 1);
    EXPECT_EQ(model::AreaItemFind::pickRow({50, 30, 20}, 99), 2);
    // With no rows there is no valid index, so the result is -1.
    EXPECT_EQ(model::AreaItemFind::pickRow({}, 0), -1);
}

TEST_F(BoardTest, FindsCountTheFirstTimeRowsAndTheCompanionsBonuses) {
    setOut(1, {1});  // Bram: wood and herbs, +1 count and +10 weight
    const model::_UserCompanion::list bram = model::_UserArea::get(1)->getCompanions();
    ASSERT_EQ(bram.size(), 1u);
    model::_AreaStep step = plainStep(100, 0);
    // The kind is set by hand instead of drawn, which leaves the generator at draw 1 for the find
    // itself.
    step.setStep(model::_AreaStep::kNormal);

    // Never cleared: Oak Log (first-time row) is given and the one pick goes to it; no draw.
    std::vector<model::RewardData> first = model::AreaItemFind::drawRewardItem(step, 1, 0, bram);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].getItemId(), 13);
    EXPECT_EQ(first[0].getItemNum(), 2) << "1 + Bram's 1";
    EXPECT_EQ(lrand48(), 0);

    // Cleared once, two picks over weights 40/30/30/30: l mod 130 = 0 and 108: Oak Log, Sunroot.
    resetGenerator();
    step.normal_num = 2;
    // The row ranges are 0-39, 40-69, 70-99 and 100-129, so 0 takes the first row and 108 the
    // fourth. They are different items, so each keeps its own entry and gets Bram's extra piece: 1
    // + 1 = 2.
    std::vector<model::RewardData> later = model::AreaItemFind::drawRewardItem(step, 1, 1, bram);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].getItemId(), 13);
    EXPECT_EQ(later[1].getItemId(), 2);
    EXPECT_EQ(later[0].getItemNum(), 2);
    EXPECT_EQ(later[1].getItemNum(), 2);
    EXPECT_EQ(later[1].getItemQuality(), 40);

    // The same rare row twice (l mod 110 = 0, 48 over 60/50): one entry, 2 + Bram's 1 once.
    resetGenerator();
    step.setStep(model::_AreaStep::kRare);
    step.rare_num = 2;
    std::vector<model::RewardData> rare = model::AreaItemFind::drawRewardItem(step, 1, 1, bram);
    // Both 0 and 48 are below 60, so the two picks merge. The bonus is added per entry and not per
    // pick, giving 3 rather than 4.
    ASSERT_EQ(rare.size(), 1u);
    EXPECT_EQ(rare[0].getItemId(), 14);
    EXPECT_EQ(rare[0].getItemNum(), 3);
}

TEST_F(BoardTest, AFindOfATypeWithoutRowsIsEmpty) {
    model::_AreaStep step = plainStep(100, 0);
    step.setStep(model::_AreaStep::kNormal);
    EXPECT_TRUE(model::AreaItemFind::drawRewardItem(step, 424242, 1, {}).empty());
    // A 0 here is still the generator's first value, which shows that the empty find drew nothing.
    EXPECT_EQ(lrand48(), 0);
}

TEST_F(BoardTest, TheBattleRowIsMadeOnFirstUseAndCopiesThePartysValues) {
    // get() creates the row when there is none, so the count has to be taken before the first
    // call.
    ASSERT_EQ(model::_UserBattle::count(), 0);
    model::_UserBattle::ptr row = model::_UserBattle::get();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->user_id, static_cast<int>(model::_User::get().get_id()));
    EXPECT_EQ(model::_UserBattle::count(), 1);
    EXPECT_EQ(model::_UserBattle::get().get_id(), row.get_id()) << "one row per player";

    platform::RefPtr<model::BattleChara> user(model::BattleChara::create());
    ASSERT_TRUE(user->setupUser(model::_User::get()));
    user->setHp(7);
    user->setMp(3);
    // Six different numbers are passed so that two swapped arguments would show up in the checks
    // below.
    row->updateMetaData(1, 2, 3, 4, 5, 6);
    // Places in the list decide the fields: the first goes to user_hp and the next to party_hp1,
    // which has no member here.
    row->updateHp({user.get()});
    row->updateMp({user.get()});
    EXPECT_EQ(row->user_hp, 7);
    EXPECT_EQ(row->user_mp, 3);
    EXPECT_EQ(row->party_hp1, 0) << "a missing member gives 0";
    EXPECT_EQ(row->dungeon_id, 1);
    EXPECT_EQ(row->area_id, 2);
    EXPECT_EQ(row->step_index, 3);
    EXPECT_EQ(row->enemy_group_id, 4);
    EXPECT_EQ(row->enemy_party_id, 5);
    EXPECT_EQ(row->next_step, 6);
    user->preDelete();
}

}  // namespace
}  // namespace boardtest
