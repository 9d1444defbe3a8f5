// Escape, defeat with revival, retiring, level-ups, resuming, carried items, skills and the
// tutorial hooks, each played through the battle's own buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "BattleFlowFixture.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "Layer/InfoDialogLayer.h"
#include "Model/SpriteChara.h"
#include "Model/_Equipment.h"
#include "Model/_User.h"
#include "Model/_UserBattle.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserPayHistory.h"
#include "Model/_UserTutorial.h"
#include "TestDatabases.h"
#include "UI/AnyItemSelectWindow.h"
#include "UI/BattleCharaInfo.h"
#include "UI/ControlButtonCustom.h"
#include "platform/base/Values.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/testing/TestHarness.h"

namespace battleflow {
namespace {

using Outcome = layer::BattleLayer::Outcome;
using Battle = BattleFlowTest;

// Depth-first search in which a parent is tested before its children, so a root that is itself a
// button is returned at once. A null root or a tree without a button gives null.
platform::ControlButton* firstButton(platform::Node* root) {
    if (!root) return nullptr;
    if (auto* b = platform::dyncast<platform::ControlButton>(root)) return b;
    for (const auto& child : root->getChildren())
        if (platform::ControlButton* b = firstButton(child.get())) return b;
    return nullptr;
}

/// Taps the member's command button under its fighter.
void tapCommand(model::BattleChara* member) {
    platform::TestHarness::tap(firstButton(member->getCommandNode()));
    testsupport::runFrames(2);
}

// The recorder counts from the moment it starts listening, so it must exist before the tap that
// leads to the event. An event already heard ends the wait at once; 600 frames without it give
// false.
bool waitFinished(const platform::RefPtr<testsupport::BusRecorder>& heard, const char* key) {
    return BattleFlowTest::runUntil([&] { return heard->count(key) > 0; }, 600);
}

TEST_F(Battle, AnEscapeFromASlowPartyAlwaysSucceedsAndStoresTheHp) {
    ownCompanion();
    makeParty();
    // Changed after the party is made and before the battle starts. Since 33 differs from the full
    // 60, the row's user_hp at the end shows that the current HP was stored, while the untouched
    // companion gives 70 in party_hp1.
    member(0)->setHp(33);
    // The local reference keeps the layer alive after the battle has ended, because the outcome is
    // still read then.
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kSlowEnemy));
    ASSERT_NE(layer.get(), nullptr);
    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish});
    Draws draws;
    draws.skip(2);  // the party's sprites

    tapButton("escapeButton");
    EXPECT_EQ(layer->getMode(), layer::BattleLayer::kModeEscape);
    EXPECT_TRUE(layer->getPartyCanAct());
    // nextRaw yields the same 31-bit values as lrand48, so the two agree only while the game has
    // drawn exactly as often as `draws` has skipped. One draw made for the escape would put the
    // game a value ahead.
    EXPECT_EQ(lrand48(), static_cast<long>(draws.nextRaw())) << "9 × 10 ≥ 10 × 1: no draw";
    ASSERT_TRUE(waitFinished(heard, layer::BattleLayer::kBattleFinish));
    EXPECT_EQ(layer->getOutcome(), Outcome::Escaped);
    model::_UserBattle::ptr row = model::_UserBattle::get();
    EXPECT_EQ(row->in_battle, 0);
    EXPECT_EQ(row->enemy_group_id, 0);
    EXPECT_EQ(row->user_hp, 33);
    EXPECT_EQ(row->party_hp1, 70);
}

TEST_F(Battle, AFailedEscapeGivesTheEnemiesATurnAloneThenThePartyActsAgain) {
    ownCompanion();
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kFastEnemy));
    ASSERT_NE(layer.get(), nullptr);
    // E = 40, P = (12 + 8) / 2 = 10: success when floor(u × 400) < 90. Move on to the first draw
    // that fails.
    Draws draws;
    // The party's two sprites have already used two values of the game's generator, so the copy
    // has to pass over them before it can foretell the next one.
    draws.skip(2);
    // The probe is a copy, so looking at the next value does not use it up. The loop step moves
    // `draws` and the game's generator on together, and the break comes before that step, which
    // leaves the failing value as the next one the game draws. The third default value, u ≈
    // 0.0416, gives floor(16.6) = 16 < 90, a success, so it is passed over.
    for (Draws probe = draws;; draws.skip(1), lrand48()) {
        probe = draws;
        if (static_cast<int>(std::floor(probe.next() * 400.0f)) >= 90) break;
    }
    tapButton("escapeButton");
    EXPECT_FALSE(layer->getPartyCanAct());
    // Both conditions are needed to reach the next choice: the enemies' turn has ended and the
    // battle button takes taps again.
    ASSERT_TRUE(runUntil([&] { return !layer->isTurnRunning() && layer->getButton("battleButton")->isEnabled(); }));
    EXPECT_EQ(layer->getEnemies()[0]->getHp(), 500) << "the party did nothing";
    // The sum of both members is compared because the wisp's target depends on a draw; whichever
    // is hit, 130 becomes 129.
    EXPECT_EQ(member(0)->getHp() + member(1)->getHp(), 60 + 70 - 1) << "the wisp hit once, for 1";
    EXPECT_TRUE(layer->getPartyCanAct());
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(layer->getEnemies()[0]->getHp(), 498) << "both members hit for 1 against defence 200";
    EXPECT_EQ(model::_UserBattle::get()->in_battle, 1) << "still fighting";
}

TEST_F(Battle, NoEscapeFromABossAndItsOwnMusic) {
    // Listening starts before the layer is created, since the music event has already been sent by
    // the time startBattle returns.
    auto heard = testsupport::BusRecorder::listen({"bgm_start"});
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kBoss));
    ASSERT_NE(layer.get(), nullptr);
    ASSERT_EQ(heard->count("bgm_start"), 1);
    tapButton("escapeButton");
    // A refused escape must leave the battle at its choice: mode unchanged, battle button usable
    // and no outcome set.
    EXPECT_NE(layer->getMode(), layer::BattleLayer::kModeEscape);
    EXPECT_TRUE(layer->getButton("battleButton")->isEnabled());
    EXPECT_EQ(layer->getOutcome(), Outcome::None);
}

TEST_F(Battle, DefeatOffersRevivalForAMagicItemThenRetiringEndsTheAdventure) {
    model::_UserTutorial::clear(14);
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kOgre));
    ASSERT_NE(layer.get(), nullptr);
    ASSERT_TRUE(playTurn());
    ASSERT_TRUE(member(0)->isDied());
    // Holding the first dialog also makes the later pointer comparison sound: if it were freed,
    // the new dialog could be given the same address and look like the old one.
    platform::RefPtr<layer::InfoDialogLayer> offer(layer->getMagicItemDialog());
    ASSERT_NE(offer.get(), nullptr);

    // Without a magic item nothing is spent and the offer comes again.
    tap(offer->getOkButton());
    platform::RefPtr<layer::InfoDialogLayer> again(layer->getMagicItemDialog());
    ASSERT_NE(again.get(), nullptr);
    EXPECT_NE(again.get(), offer.get());
    EXPECT_TRUE(member(0)->isDied());

    model::_User::ptr user = model::_User::get();
    // Two items, so that the count left shows that exactly one was spent. The change is saved
    // before the tap because the same dialog choice failed just now for want of an item.
    user->pay_item = 2;
    user.save();
    tap(again->getOkButton());
    EXPECT_EQ(member(0)->getHp(), 60) << "full recovery";
    EXPECT_EQ(model::_User::get()->pay_item, 1);
    EXPECT_EQ(model::_UserPayHistory::count("type = 4 AND num = -1"), 1) << "a revival, recorded after tutorial 14";
    EXPECT_EQ(model::_UserBattle::get()->user_hp, 60);
    EXPECT_EQ(model::_UserBattle::get()->user_mp, 20);
    EXPECT_TRUE(layer->getButton("battleButton")->isEnabled()) << "the battle goes on";

    // Beaten again; this time the player gives up.
    ASSERT_TRUE(playTurn());
    platform::RefPtr<layer::InfoDialogLayer> last(layer->getMagicItemDialog());
    ASSERT_NE(last.get(), nullptr);
    // The recorder starts after the revival and the second defeat, so its counts cover the
    // retirement alone, which must send the one event and not the other.
    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleRedire, layer::BattleLayer::kBattleFinish});
    tap(last->getCancelButton());
    ASSERT_NE(layer->getResultNode(), nullptr);
    EXPECT_TRUE(layer->getLoseNode()->isVisible());
    EXPECT_FALSE(layer->getWinNode()->isVisible());
    // No wait is needed here: after a defeat the button is usable straight away, whereas the
    // victory tests wait until the panels have played their gain.
    ASSERT_TRUE(layer->getButton("resultOkButton")->isEnabled());
    tapButton("resultOkButton");
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleRedire), 1);
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleFinish), 0);
    EXPECT_EQ(layer->getOutcome(), Outcome::Retired);
    EXPECT_EQ(layer->getParent(), nullptr);
    model::_UserBattle::ptr row = model::_UserBattle::get();
    EXPECT_EQ(row->in_battle, 0);
    // The fighter stands at 0 HP by now; 60 is what the revival wrote to the row, and neither the
    // second defeat nor retiring replaces it.
    EXPECT_EQ(row->user_hp, 60) << "retiring leaves the stored HP as it was";
    EXPECT_EQ(model::_User::get()->pay_item, 1);
}

TEST_F(Battle, OneVictoryRaisesTwoLevelsWithStatsRecoveryAndASkillLearned) {
    ownCompanion();
    makeParty();
    // Starting from 10 HP makes the refill visible, as the gain in maximum HP alone (60 to 80)
    // would not bring the member to 80.
    member(0)->setHp(10);
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kRichEnemy));
    ASSERT_NE(layer.get(), nullptr);
    ASSERT_TRUE(playTurn());
    ASSERT_EQ(layer->getOutcome(), Outcome::Victory);
    EXPECT_EQ(layer->getExpGain(), 70) << "140 for two";
    ASSERT_TRUE(runUntil([&] { return layer->getButton("resultOkButton")->isEnabled(); }, 900));
    // A bar that runs from 0 % to 100 % counts both ends, hence 101 steps. In level 3 the member
    // has 70 − 55 = 15 of 40, which is 37.5 %; cut to 37 that is the values 0 to 37, or 38 steps,
    // and the text shows the same 37%.
    myui::BattleCharaInfo* panel = layer->getResultPanels()[0].get();
    // 0 → 70: level 1 from 0 % to 100 %, level 2 from 0 to 100, level 3 (55 + 40) from 0 to 37.5.
    EXPECT_EQ(panel->getQueuedSteps(), 101 + 101 + 38);
    EXPECT_EQ(member(0)->getLevel(), 3);
    EXPECT_EQ(panel->getLvText()->getString(), "Lv 3");
    EXPECT_EQ(panel->getExpText()->getString(), "37%");
    // Level 3 of growth 60 → 1050 over 99 levels: 60 + 990 × 2 / 99 = 80.
    EXPECT_EQ(member(0)->getMaxHp(), 80);
    EXPECT_EQ(member(0)->getHp(), 80) << "each level-up refills";
    EXPECT_EQ(panel->getStatText(0)->getString(), "80");
    EXPECT_TRUE(panel->getInfoNode()->isVisible());
    EXPECT_EQ(panel->getInfoText()->getString(), "Learned Healing Mist!");

    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish});
    tapButton("resultOkButton");
    ASSERT_TRUE(waitFinished(heard, layer::BattleLayer::kBattleFinish));
    model::_User::ptr user = model::_User::get();
    EXPECT_EQ(user->exp, 70);
    EXPECT_EQ(user->level, 3);
    EXPECT_EQ(model::_UserBattle::get()->user_hp, 80);
}

TEST_F(Battle, AResumedBattleFightsTheStoredPartyWithTheStoredHp) {
    ownCompanion();
    makeParty();
    member(0)->setHp(41);
    member(1)->setMp(3);
    // The layer is not kept in a local RefPtr here, because that would hold it alive beyond
    // dropBattle.
    ASSERT_NE(startBattle(kTwoEnemies), nullptr);
    ASSERT_TRUE(playTurn());
    // The process ends here: nothing more is written.
    dropBattle();

    model::_UserBattle::ptr row = model::_UserBattle::get();
    ASSERT_EQ(row->in_battle, 1);
    makeParty(true);
    // Both values are those set before the battle began. Whatever the played turn did to the
    // members in memory is not in the row, so a resumed battle starts again from the stored state.
    EXPECT_EQ(member(0)->getHp(), 41);
    EXPECT_EQ(member(1)->getMp(), 3);
    platform::RefPtr<layer::BattleLayer> layer(startBattle(row->enemy_party_id));
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->getEnemyPartyId(), kTwoEnemies);
    EXPECT_EQ(layer->getEnemies().size(), 2u);
    EXPECT_EQ(layer->getInfoLabel("hpText1")->getString(), "41/60");
    EXPECT_EQ(layer->getInfoLabel("mpText2")->getString(), "3/10");
    // The loop stops as soon as an outcome is set, and the limit of ten turns keeps a battle that
    // never ends from hanging the test.
    for (int turn = 0; turn < 10 && layer->getOutcome() == Outcome::None; ++turn) ASSERT_TRUE(playTurn());
    EXPECT_EQ(layer->getOutcome(), Outcome::Victory);
}

TEST_F(Battle, TheCarriedItemHealsOnceAndIsGoneAfterTheBattle) {
    ownCompanion();
    // The item has to be in the save before makeParty, which builds the characters from it.
    model::_UserEquipment::add(1, 40, 50, model::_Equipment::kItemSlot);
    makeParty();
    // 30 leaves room for the whole potion: 30 + 25 = 55 stays below the maximum of 60, so the heal
    // is not cut short.
    member(0)->setHp(30);
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kSlowEnemy));
    ASSERT_NE(layer.get(), nullptr);
    tapCommand(member(0));
    ASSERT_NE(layer->getCommandWindow(), nullptr);
    ASSERT_TRUE(layer->getButton("commandItemButton")->isEnabled());
    tap(layer->getButton("commandItemButton"));
    EXPECT_EQ(layer->getCommandWindow(), nullptr);
    EXPECT_TRUE(member(0)->isCommandItem());
    EXPECT_EQ(member(0)->getCommandText()->getString(), "Small Potion");
    ASSERT_TRUE(playTurn());
    EXPECT_GE(member(0)->getHp(), 30 + 25 - 1) << "healed by 25, then at most one snail bite";
    ASSERT_EQ(layer->getUsedItems().size(), 1u);

    tapCommand(member(0));
    ASSERT_NE(layer->getCommandWindow(), nullptr);
    EXPECT_FALSE(layer->getButton("commandItemButton")->isEnabled()) << "used once in this battle";
    tapCommand(member(0));
    EXPECT_EQ(layer->getCommandWindow(), nullptr) << "a tap on the same member closes the window";

    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish});
    for (int turn = 0; turn < 5 && layer->getOutcome() == Outcome::None; ++turn) ASSERT_TRUE(playTurn());
    ASSERT_EQ(layer->getOutcome(), Outcome::Victory);
    ASSERT_TRUE(runUntil([&] { return layer->getButton("resultOkButton")->isEnabled(); }, 600));
    tapButton("resultOkButton");
    // The snail drops nothing, so the end effect follows at once.
    ASSERT_TRUE(waitFinished(heard, layer::BattleLayer::kBattleFinish));
    model::_UserEquipment::ptr slot = model::_UserEquipment::get(1, model::_Equipment::kItemSlot);
    EXPECT_TRUE(!slot || !slot->hasItem()) << "the used potion is gone from the equipment";
}

TEST_F(Battle, AMemberIsChosenByItsFigureTooButNotDuringATurnOrWhenFallen) {
    ownCompanion();
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kTwoEnemies));
    ASSERT_NE(layer.get(), nullptr);
    auto* figure = platform::dyncast<model::SpriteChara>(member(1)->getSprite());
    ASSERT_NE(figure, nullptr);
    tap(figure->getButton());
    ASSERT_NE(layer->getCommandWindow(), nullptr);
    EXPECT_EQ(layer->getSelectedMember(), member(1));
    // The window stays with the member who opened it; a tap on that same member, by figure or by
    // command button, is what closes it.
    tapCommand(member(0));
    EXPECT_EQ(layer->getSelectedMember(), member(1)) << "another member's tap is ignored while a window is open";
    tap(figure->getButton());
    EXPECT_EQ(layer->getCommandWindow(), nullptr);

    tapButton("battleButton");
    ASSERT_TRUE(layer->isTurnRunning());
    tap(figure->getButton());
    EXPECT_EQ(layer->getCommandWindow(), nullptr) << "no choice while the turn runs";
    ASSERT_TRUE(runUntil([&] { return !layer->isTurnRunning(); }));

    // The HP is set between turns, with the other member still standing, so the battle goes on and
    // its button stays enabled.
    member(1)->setHp(0);
    tap(figure->getButton());
    EXPECT_EQ(layer->getCommandWindow(), nullptr) << "a fallen member has nothing to choose";
    EXPECT_TRUE(layer->getButton("battleButton")->isEnabled());
}

struct SkillCase {
    const char* name;
    int skillId;
};

class SingleTargetSkill : public BattleFlowTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SingleTargetSkill, HitsALivingEnemyWhenTheFirstHasFallen) {
    // No companion is added, so the fall in the enemies' HP can come from this one member's skill
    // alone.
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kThreeEnemies));
    ASSERT_NE(layer.get(), nullptr);
    model::BattleChara* slime = layer->getEnemies()[0];
    // The slime keeps its place at index 0 with no HP, so a skill that simply took the first enemy
    // would hit a fallen one.
    slime->setHp(0);
    const int standing = layer->getEnemies()[1]->getHp() + layer->getEnemies()[2]->getHp();

    tapCommand(member(0));
    ASSERT_TRUE(layer->getButton("commandSkillButton")->isEnabled());
    tap(layer->getButton("commandSkillButton"));
    // The window may close on the first tap, so a reference is held for the getParent call that
    // follows.
    platform::RefPtr<myui::AnyItemSelectWindow> window(layer->getSkillWindow());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(layer->getMode(), layer::BattleLayer::kModeSkill);
    myui::ItemSelectPanel* chosen = nullptr;
    for (const auto& panel : window->getPanels())
        if (panel->getPieceId() == GetParam().skillId) chosen = panel.get();
    ASSERT_NE(chosen, nullptr);
    tap(chosen->getButton());
    if (window->getParent()) tap(window->getOkButton());  // one choice may close the window by itself
    EXPECT_EQ(layer->getSkillWindow(), nullptr);
    EXPECT_TRUE(member(0)->isCommandSkill());
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(member(0)->getMp(), 20 - 4);
    // The spark is worth 10 × 1.2 = 12, less the target's magic defence: 12 − 4 = 8 or 12 − 1 =
    // 11. Comparing the sum of the two living enemies accepts either target and still rejects a
    // miss or a double hit.
    const int after = layer->getEnemies()[1]->getHp() + layer->getEnemies()[2]->getHp();
    // The spark (matk 10 × fire 1.2 against magic defence 4 or 1) takes 8 or 11, the slime-free
    // enemies' own attacks do not touch each other.
    EXPECT_TRUE(standing - after == 8 || standing - after == 11) << standing << " → " << after;
    EXPECT_EQ(slime->getHp(), 0);
}

// The case name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutEffect, SingleTargetSkill,
                         ::testing::Values(SkillCase{"effect", 1}, SkillCase{"none", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The integers the script hook hears, read while the event is delivered.
class HookValues : public platform::Ref, public event::IEventListener {
public:
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override {
        // The number is copied out during delivery, so nothing depends on the event or its object
        // afterwards; an object of another type is passed over.
        if (auto* n = platform::dyncast<platform::Integer>(event->getObject())) values.push_back(n->getValue());
    }
    std::vector<int> values;
};

TEST_F(Battle, TheCommandWindowTellsTheTutorialWhenItOpensAndCloses) {
    auto hook = platform::RefPtr<HookValues>::adopt(new HookValues());
    event::EventManager::sharedManager()->addListener(layer::BattleLayer::kScriptHookEvent, hook.get());
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kTwoEnemies));
    ASSERT_NE(layer.get(), nullptr);
    auto values = [&] { return hook->values; };
    tapCommand(member(0));
    EXPECT_FALSE(layer->getButton("battleButton")->isEnabled()) << "no turn while choosing";
    tapCommand(member(0));
    EXPECT_TRUE(layer->getButton("battleButton")->isEnabled());
    tapCommand(member(0));
    tap(layer->getCommandWindow() ? firstButton(layer->getCommandWindow()) : nullptr);  // "Attack"
    // Opening sends 2 and closing sends 3. The first pair comes from two taps on the member, the
    // second from opening the window and choosing a command, so both ways of closing report.
    EXPECT_EQ(values(), (std::vector<int>{2, 3, 2, 3}));

    // Cleared while the battle is running, which shows that the layer looks at the tutorial state
    // at the time of the tap and not just when it is set up.
    model::_UserTutorial::clear(layer::BattleLayer::kBattleTutorial);
    tapCommand(member(0));
    tapCommand(member(0));
    EXPECT_EQ(values().size(), 4u) << "nothing once the battle tutorial is cleared";
    // The event manager is shared beyond this test, so the hook is taken off explicitly.
    event::EventManager::sharedManager()->removeListener(hook.get());
}

}  // namespace
}  // namespace battleflow
