// A whole battle, turn by turn, against what the rules give for the C library's default draws,
// worked out here by a small calculation of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattleFlowFixture.h"
#include "Layer/RewardDialogLayer.h"
#include "Model/_User.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItem.h"
#include "TestDatabases.h"
#include "UI/BattleCharaInfo.h"
#include "UI/RewardDialog.h"
#include "platform/scene/ControlButton.h"

namespace battleflow {
namespace {

/// One fighter of the calculation: pure non-attribute attacks, defence factors 1.
struct Fighter {
    std::string name;
    int hp, atk, def, agi, luck;
    bool enemy;
};

int clampTo(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

/// The hit of `a` on `d`: a critical draw, an evasion draw, then attack − defence (at least 1).
int hit(const Fighter& a, const Fighter& d, Draws& draws) {
    const int luck = clampTo(a.luck - d.luck, 0, 100);
    const bool critical = draws.next() * 100.0f <= static_cast<float>(luck) * (static_cast<float>(luck) * 0.01f);
    const int agi = clampTo(d.agi - a.agi, 0, 100);
    const bool evaded = draws.next() * 100.0f <= static_cast<float>(agi) * (static_cast<float>(agi) * 0.01f);
    if (!critical && evaded) return 0;
    int damage = std::max(1, a.atk - d.def);
    if (critical) damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
    return damage;
}

int pick(float u, int n) {
    return clampTo(static_cast<int>(std::ceil(u * static_cast<float>(n))) - 1, 0, n - 1);
}

/// One turn: fastest first, equal agility enemies before the party; each hit lands before the next
/// fighter moves, so "dying" is simply "no HP left".
void turn(std::vector<Fighter>& enemies, std::vector<Fighter>& party, Draws& draws) {
    std::vector<Fighter*> order;
    for (auto& e : enemies) order.push_back(&e);
    for (auto& p : party) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Fighter* a, const Fighter* b) { return a->agi > b->agi; });
    for (Fighter* f : order) {
        auto& others = f->enemy ? party : enemies;
        if (f->hp <= 0 || std::none_of(others.begin(), others.end(), [](const Fighter& o) { return o.hp > 0; }))
            continue;
        Fighter* target = nullptr;
        if (f->enemy) {
            std::vector<Fighter*> standing;
            for (auto& o : others)
                if (o.hp > 0) standing.push_back(&o);
            target = standing[pick(draws.next(), static_cast<int>(standing.size()))];
        } else {
            target = &others.front();
            if (target->hp <= 0)
                for (auto it = others.rbegin(); it != others.rend(); ++it)
                    if (it->hp > 0) {
                        target = &*it;
                        break;
                    }
        }
        const int damage = hit(*f, *target, draws);
        draws.skip(2);  // the attack sound and its pitch
        target->hp = std::max(0, target->hp - damage);
    }
}

using WholeBattle = BattleFlowTest;

TEST_F(WholeBattle, EveryHpFollowsTheDefaultDrawsToVictoryExperienceAndDrops) {
    ownCompanion();
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kTwoEnemies));
    ASSERT_NE(layer.get(), nullptr);
    // Level 1 of the fixture: Rina 60 HP atk 20 def 6 agi 12; Bram 70 HP atk 16 def 8 agi 8.
    std::vector<Fighter> enemies = {{"slime", 40, 14, 4, 10, 5, true}, {"bat", 30, 12, 2, 14, 5, true}};
    std::vector<Fighter> party = {{"rina", 60, 20, 6, 12, 5, false}, {"bram", 70, 16, 8, 8, 5, false}};
    Draws draws;
    draws.skip(2);  // the two party sprites, drawn as the layer enters

    ASSERT_EQ(layer->getEnemies().size(), 2u);
    int turns = 0;
    auto alive = [](const std::vector<Fighter>& side) {
        return std::any_of(side.begin(), side.end(), [](const Fighter& f) { return f.hp > 0; });
    };
    while (alive(enemies) && alive(party)) {
        ASSERT_LT(++turns, 20) << "the calculation does not end";
        SCOPED_TRACE("turn " + std::to_string(turns));
        turn(enemies, party, draws);
        // The same by hand (no draw of this sequence is a miss or a critical hit): turn 1 bat → Rina 6,
        // Rina → slime 16, slime → Bram 6, Bram → slime 12; turn 2 bat → Bram 4, Rina → slime 16 (down),
        // Bram → bat 14 (the slime being down); turn 3 bat → Bram 4, Rina → bat 18 (down).
        static const int byHand[3][4] = {{12, 30, 54, 64}, {0, 16, 54, 60}, {0, 0, 54, 56}};
        if (turns <= 3) {
            const int* row = byHand[turns - 1];
            EXPECT_EQ(enemies[0].hp, row[0]);
            EXPECT_EQ(enemies[1].hp, row[1]);
            EXPECT_EQ(party[0].hp, row[2]);
            EXPECT_EQ(party[1].hp, row[3]);
        }
        ASSERT_TRUE(playTurn());
        for (std::size_t i = 0; i < enemies.size(); ++i)
            EXPECT_EQ(layer->getEnemies()[i]->getHp(), enemies[i].hp) << enemies[i].name;
        for (std::size_t i = 0; i < party.size(); ++i)
            EXPECT_EQ(layer->getParty()[i]->getHp(), party[i].hp) << party[i].name;
        EXPECT_EQ(layer->getInfoLabel("hpText1")->getString(),
                  std::to_string(party[0].hp) + "/60") << "the party info follows every report";
    }
    ASSERT_TRUE(alive(party)) << "this fixture is meant to be won";
    EXPECT_EQ(turns, 3);
    draws.skip(2);  // the result panels' sprites, made as the last report comes in
    EXPECT_EQ(lrand48(), static_cast<long>(draws.nextRaw())) << "the battle drew exactly as often as the rules say";

    // Victory: (20 + 31) / 2 living = 25.5 → 26 each, shown after 1.6 s and animated.
    ASSERT_NE(layer->getResultNode(), nullptr);
    EXPECT_EQ(layer->getOutcome(), layer::BattleLayer::Outcome::Victory);
    EXPECT_TRUE(layer->getWinNode()->isVisible());
    EXPECT_FALSE(layer->getLoseNode()->isVisible());
    EXPECT_EQ(layer->getExpGain(), 26);
    ASSERT_EQ(layer->getResultPanels().size(), 2u);
    EXPECT_FALSE(layer->getButton("resultOkButton")->isEnabled()) << "until every panel has played its gain";
    ASSERT_TRUE(runUntil([&] { return layer->getButton("resultOkButton")->isEnabled(); }, 600));
    EXPECT_EQ(layer->getParty()[0]->getLevel(), 2) << "26 passes level 2's 25";
    EXPECT_EQ(layer->getResultPanels()[0]->getLvText()->getString(), "Lv 2");

    // Drops: the slime's (100 %) always; the bat's 1 % one only when ceil(u × 100) ≤ 1; its 100 % one.
    draws.skip(1);
    const float batRare = draws.next();
    const bool rareDrops = static_cast<int>(std::ceil(batRare * 100.0f)) <= 1;
    draws.skip(1);
    auto finished = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish, "se_stop_all"});
    tapButton("resultOkButton");
    platform::RefPtr<layer::RewardDialogLayer> rewards(layer->getRewardLayer());
    ASSERT_NE(rewards.get(), nullptr);
    // Water ×1 (slime) and water ×2 (bat) are one entry of 3; silk only if it dropped.
    ASSERT_EQ(rewards->getRewardData().size(), rareDrops ? 2u : 1u);
    EXPECT_EQ(rewards->getRewardData()[0].value1, 3);
    EXPECT_EQ(rewards->getRewardData()[0].value2, 3);
    for (int taps = 0; rewards->getParent() && taps < 5; ++taps) tap(rewards->getDialog()->getButton());
    EXPECT_EQ(rewards->getParent(), nullptr);
    ASSERT_TRUE(runUntil([&] { return finished->count(layer::BattleLayer::kBattleFinish) == 1; }, 240));
    EXPECT_EQ(finished->count("se_stop_all"), 1);
    EXPECT_EQ(layer->getParent(), nullptr) << "the layer leaves";
    EXPECT_EQ(member(0)->getParent(), nullptr) << "the board gets its characters back";
    EXPECT_EQ(member(0)->getHp(), member(0)->getMaxHp()) << "the level-up refilled Rina";

    model::_User::ptr user = model::_User::get();
    EXPECT_EQ(user->exp, 26);
    EXPECT_EQ(user->level, 2);
    EXPECT_EQ(model::_UserCompanion::getAll().front()->exp, 26);
    EXPECT_EQ(model::_UserItem::count("item_id = 3"), 3) << "each drop is granted on its own";
    EXPECT_EQ(model::_UserItem::count("item_id = 11"), rareDrops ? 1 : 0);
    model::_UserBattle::ptr row = model::_UserBattle::get();
    EXPECT_EQ(row->in_battle, 0);
    EXPECT_EQ(row->enemy_group_id, 0);
    EXPECT_EQ(row->user_hp, member(0)->getHp());
    EXPECT_EQ(row->party_hp1, member(1)->getHp());
    EXPECT_EQ(row->party_hp2, 0);
}

}  // namespace
}  // namespace battleflow
