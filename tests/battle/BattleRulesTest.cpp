// The battle's chance and share rules at their edges, and the result panel at the top level.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BattleFlowFixture.h"
#include "Event/EventManager.h"
#include "Model/BattleChara.h"
#include "Model/BattleRules.h"
#include "Model/_Enemy.h"
#include "Model/_EnemyReward.h"
#include "TestDatabases.h"
#include "UI/BattleCharaInfo.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"

namespace battleflow {
namespace {

using model::BattleRules;

TEST(BattleRules, APickStaysAmongTheCandidatesAtBothEndsOfTheDraw) {
    struct Case {
        float u;
        int n, index;
    };
    // u = 0 would give −1 and u = 1.0 (a draw rounded up to 2^31) would give n: both stay inside.
    const Case cases[] = {{0.0f, 1, 0}, {0.0f, 3, 0}, {0.0001f, 3, 0}, {0.34f, 3, 1},
                          {0.67f, 3, 2}, {1.0f, 3, 2}, {0.5f, 2, 0},    {0.51f, 2, 1}};
    for (const Case& c : cases) EXPECT_EQ(BattleRules::pickIndex(c.u, c.n), c.index) << c.u << " of " << c.n;
}

TEST(BattleRules, ADropOfProbabilityPFallsPPercentOfTheTime) {
    unsigned short origin[3] = {0, 0, 0};
    seed48(origin);
    int always = 0, never = 0, half = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) always += BattleRules::drawDrop(100) ? 1 : 0;
    for (int i = 0; i < kDraws; ++i) never += BattleRules::drawDrop(0) ? 1 : 0;
    for (int i = 0; i < kDraws; ++i) half += BattleRules::drawDrop(50) ? 1 : 0;
    EXPECT_EQ(always, kDraws) << "a certain drop is certain";
    EXPECT_EQ(never, 0);
    EXPECT_NEAR(half / static_cast<double>(kDraws), 0.5, 0.02);
    // p = 1 drops when ceil(u × 100) ≤ 1: the default sequence's first draws are u = 0 and
    // u ≈ 0.00099 (both drop), then ≈ 0.0416 (does not).
    seed48(origin);
    EXPECT_TRUE(BattleRules::drawDrop(1));
    EXPECT_TRUE(BattleRules::drawDrop(1));
    EXPECT_FALSE(BattleRules::drawDrop(1));
}

using Rules = BattleFlowTest;

TEST_F(Rules, EqualDropsShowOnceWithTheirCountsAddedInKeyOrder) {
    // The fixture's rows: water ×1 (slime), silk ×1 and water ×2 (bat), all of quality 30 or 35.
    const model::_EnemyReward::list drops = model::_EnemyReward::find("id > %d", 0);
    ASSERT_EQ(drops.size(), 3u);
    const std::vector<model::RewardData> shown = BattleRules::mergeForDisplay(drops);
    ASSERT_EQ(shown.size(), 2u);
    // Keys "11_35" < "3_30" in byte order, not in number order.
    EXPECT_EQ(shown[0].value1, 11);
    EXPECT_EQ(shown[1].value1, 3);
    EXPECT_EQ(shown[1].value2, 3) << "1 + 2 of the same item and quality";
}

TEST_F(Rules, ExperienceIsSharedByTheLivingAndEscapeFollowsTheAverages) {
    ownCompanion();
    makeParty();
    std::vector<platform::RefPtr<model::BattleChara>> keep;
    std::vector<model::BattleChara*> enemies;
    for (int id : {1, 2, 3}) {
        model::BattleChara* e = model::BattleChara::create();
        e->setupEnemy(model::_Enemy::findOne(id));
        keep.emplace_back(e);
        enemies.push_back(e);
    }
    // 20 + 31 + 1 = 52 for the two living: 26; with one fallen, 52 alone.
    EXPECT_EQ(BattleRules::expPerMember(enemies, partyList()), 26);
    member(1)->setHp(0);
    EXPECT_EQ(BattleRules::expPerMember(enemies, partyList()), 52);
    // Averages are integer, the dead included: enemies (10 + 14 + 1) / 3 = 8, party (12 + 8) / 2 = 10:
    // 90 ≥ 80, away without a draw.
    EXPECT_EQ(BattleRules::averageAgility(enemies), 8);
    EXPECT_EQ(BattleRules::averageAgility(partyList()), 10);
    unsigned short origin[3] = {0, 0, 0};
    seed48(origin);
    EXPECT_TRUE(BattleRules::drawEscape(enemies, partyList()));
    EXPECT_EQ(lrand48(), 0) << "no draw was made";
}

TEST_F(Rules, ThePanelAtTheTopLevelEndsAtOnceAndKeepsTheCap) {
    makeParty();
    model::BattleChara* rina = member(0);
    scene()->addChild(rina);
    auto heard = testsupport::BusRecorder::listen({myui::BattleCharaInfo::kUpdateExpEvent});
    // Level 5 is the top of the fixture (span 0): the bar is full and one step ends it.
    rina->setLevel(5);
    rina->setExp(145);
    myui::BattleCharaInfo* panel = myui::BattleCharaInfo::create();
    ASSERT_NE(panel, nullptr);
    scene()->addChild(panel);
    panel->setChara(rina);
    EXPECT_EQ(panel->getExpText()->getString(), "100%");
    panel->startAddExpAnimation(30);
    EXPECT_EQ(panel->getQueuedSteps(), 1);
    frame(5);
    EXPECT_EQ(heard->count(myui::BattleCharaInfo::kUpdateExpEvent), 1);
    EXPECT_EQ(rina->getLevel(), 5);
    EXPECT_EQ(rina->getExp(), 175);

    // Near the cap the panel raises the experience as the database does: to 99999999 at most.
    rina->setExp(99999990);
    panel->updateExp(100);
    EXPECT_EQ(rina->getExp(), 99999999);
    frame(5);
    EXPECT_EQ(heard->count(myui::BattleCharaInfo::kUpdateExpEvent), 2);

    // A gain below 1 and a fallen member finish at once without a step.
    panel->updateExp(0);
    EXPECT_EQ(heard->count(myui::BattleCharaInfo::kUpdateExpEvent), 3);
    rina->setHp(0);
    panel->setAddExpText(10);
    EXPECT_FALSE(panel->getAddExpNode()->isVisible());
    panel->startAddExpAnimation(10);
    EXPECT_EQ(heard->count(myui::BattleCharaInfo::kUpdateExpEvent), 4);
    panel->removeFromParent();
    rina->removeFromParent();
}

}  // namespace
}  // namespace battleflow
