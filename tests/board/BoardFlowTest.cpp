// The board on a headless stage: entering draws and stores the kinds, throws move the party, stops
// are stored with what they give, enemies are fought in the battle laid over the board (won: the
// party moves on; lost: it retires), the goal and a retreat end the adventure, and a stored board
// (also a damaged one, or one left in a battle) resumes where it stopped.
#include <cstdlib>
#include <functional>

#include "BoardFixture.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/BattleLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Manager/MessageBoxManager.h"
#include "UI/MessageBox.h"
#include "Util/ScriptMessageBoxes.h"
#include "Util/ScriptRunner.h"
#include "Mapping/Transaction.h"
#include "Model/_AreaStep.h"
#include "Model/_UserArea.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItem.h"
#include "Model/_User.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "TestDatabases.h"
#include "UI/Dice.h"
#include "UI/RewardDialog.h"
#include "Model/GlobalEntity.h"
#include "UI/Step.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/testing/TestHarness.h"

namespace boardtest {
namespace {

using platform::TestHarness;
using scene::AdventureMapScene;

// Gives null when the player has no row for the area, which is how the goal test tells whether the
// next area has been released.
model::_UserArea::ptr areaRow(int areaId) { return model::_UserArea::findOne("area_id = %d", areaId); }

/// Stores a board in progress: kinds, where the party stands, which steps were taken.
void storeBoard(int areaId, const std::string& kinds, int current, const std::string& got) {
    // The row must exist, so setOut() comes first; enter() comes after, since the board reads
    // these values as it is set up. The kinds are listed by step index, 0 for nothing, 2 for a
    // rare find and 3 for an enemy, and the steps taken are a list of indexes such as "1,3".
    model::_UserArea::ptr row = areaRow(areaId);
    row->step_info = kinds;
    row->current_step = current;
    row->got_step_info = got;
    row.save();
}

class BoardFlow : public BoardTest {
protected:
    // Taps the die and steps one frame, without waiting for the party to arrive; the caller waits
    // with runUntil() for the state it needs.
    AdventureMapScene* throwDie(AdventureMapScene* board) {
        EXPECT_TRUE(board->isDiceEnabled());
        TestHarness::tap(board->getDiceButton());
        TestHarness::step(1);
        return board;
    }
    /// Reads through the reward windows as a player would, to the list's end.
    static void closeRewards(AdventureMapScene* board) {
        // Pages to the last reward before closing. The loop breaks right after the close, because
        // closing may change the very list of children being walked.
        for (const auto& child : board->getChildren())
            if (auto* rewards = platform::dyncast<layer::RewardDialogLayer>(child.get())) {
                while (rewards->isNext()) rewards->showRewardData();
                rewards->onClose();
                break;
            }
        // Two frames let the close take effect before the caller looks at the board again.
        TestHarness::step(2);
    }
    // Tells whether a reward window hangs directly on the board, without touching it.
    static bool hasRewardList(AdventureMapScene* board) {
        for (const auto& child : board->getChildren())
            if (platform::dyncast<layer::RewardDialogLayer>(child.get())) return true;
        return false;
    }
};

TEST_F(BoardFlow, EnteringDrawsEveryKindOnceStoresThemAndShowsTheMarkers) {
    clearLessons();
    setOut(1, {1});
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isResumed());
    const model::_AreaStep::list& steps = board->getSteps();
    ASSERT_EQ(steps.size(), 12u);
    std::vector<int> kinds;
    for (const auto& step : steps) kinds.push_back(step->getStep());
    std::string stored;
    // Rebuilds the stored form, the kinds joined by commas, so the row can be compared with the
    // kinds the steps on screen hold.
    for (int kind : kinds) stored += (stored.empty() ? "" : ",") + std::to_string(kind);
    EXPECT_EQ(areaRow(1)->step_info, stored);
    // The enemy on step 8 is fixed by the step itself, and step 6 has a weight of 100 for a normal
    // find, so both hold for any seed.
    EXPECT_EQ(kinds[8], model::_AreaStep::kEnemy);
    EXPECT_EQ(kinds[6], model::_AreaStep::kNormal) << "weights 100/0";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        myui::Step* node = board->getStepNode(static_cast<int>(i));
        ASSERT_NE(node, nullptr) << i;
        // A marker shows exactly when the drawn kind matches it, so a step that came out empty
        // shows none of the three.
        EXPECT_EQ(node->getNormal()->isVisible(), kinds[i] == model::_AreaStep::kNormal) << i;
        EXPECT_EQ(node->getRare()->isVisible(), kinds[i] == model::_AreaStep::kRare) << i;
        EXPECT_EQ(node->getEnemy()->isVisible(), kinds[i] == model::_AreaStep::kEnemy) << i;
    }
    EXPECT_TRUE(board->getStepNode(0)->getStart()->isVisible());
    EXPECT_TRUE(board->getStepNode(11)->getGoal()->isVisible());
    // The player's character and the one companion.
    EXPECT_EQ(board->getParty().size(), 2u);
    EXPECT_EQ(board->getTitle()->getString(), "Whisperwood - Forest Edge");
}

TEST_F(BoardFlow, TheDrawOrderAtEntryIsKindsThenEnemyPicturesThenSprites) {
    clearLessons();
    setOut(1, {1});
    ASSERT_NE(enter(), nullptr);
    // 12 kinds, 1 enemy picture, 2 sprites: the next draw is reference draw 16.
    EXPECT_EQ(lrand48(), 109160704);
}

TEST_F(BoardFlow, AFindIsStoredAndGrantedBeforeItsEffectAndShownAfter) {
    model::_UserTutorial::clear(AdventureMapScene::kBattleTutorial);  // lesson 10 open: the die shows 6
    setOut(1, {});
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Counted after entering and before the throw, so the difference below is this find alone.
    const int before = itemCount();
    throwDie(board);
    // Waits for the rewards as well as the place, because reaching step 6 does not by itself mean
    // that the find has been handed out.
    ASSERT_TRUE(runUntil([&] { return board->getCurrentIndex() == 6 && !board->getRewards().empty(); }));
    EXPECT_EQ(board->getDiceResult(), 6);
    // The effect is still running: the step and its items are committed already.
    EXPECT_FALSE(hasRewardList(board));
    EXPECT_EQ(areaRow(1)->current_step, 6);
    EXPECT_TRUE(areaRow(1)->isGotStep(6));
    int granted = 0;
    // A reward may hold several of one item, so the numbers are added up rather than the rewards
    // counted.
    for (const model::RewardData& reward : board->getRewards()) granted += reward.getItemNum();
    EXPECT_EQ(itemCount(), before + granted);
    // The items were new until this grant, and the window says so.
    for (const model::RewardData& reward : board->getRewards())
        EXPECT_TRUE(board->getNewItems().count(reward.getItemId())) << reward.getItemId();
    ASSERT_TRUE(runUntil([&] { return hasRewardList(board); }));
    for (const auto& child : board->getChildren())
        if (auto* list = platform::dyncast<layer::RewardDialogLayer>(child.get())) {
            ASSERT_NE(list->getDialog(), nullptr);
            ASSERT_NE(list->getDialog()->getNewIcon(), nullptr);
            EXPECT_TRUE(list->getDialog()->getNewIcon()->isVisible());
        }
    closeRewards(board);
    EXPECT_TRUE(board->isDiceEnabled());
    EXPECT_EQ(itemCount(), before + granted) << "closing the list grants nothing more";
}

TEST_F(BoardFlow, AnEnemyStepOpensTheBattleAndAfterAVictoryThePartyMovesOn) {
    clearLessons();
    setOut(1, {1});
    // The party stands on step 7 with the enemy on step 8; the trailing 1 gives the goal a find.
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,1", 7, "");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getCurrentIndex(), 7);
    // Read before the throw, to be compared after the victory.
    const int exp0 = model::_User::get()->exp;
    throwDie(board);  // any throw: the enemy step one ahead stops the party
    // Waits for the stored battle as well as the place, since the row is what a restart would
    // resume from.
    ASSERT_TRUE(runUntil([&] { return board->getCurrentIndex() == 8 && model::_UserBattle::get()->in_battle != 0; }));
    model::_UserBattle::ptr row = model::_UserBattle::get();
    EXPECT_EQ(row->area_id, 1);
    EXPECT_EQ(row->dungeon_id, 1);
    EXPECT_EQ(row->step_index, 8);
    // The enemy step stops the party, so the step it stands on and the step it is heading for are
    // the same. Monsters met on the way give two different values.
    EXPECT_EQ(row->next_step, 8);
    EXPECT_EQ(row->enemy_group_id, 1);
    // The enemy party is drawn from the group and stored, so a restart meets the same one.
    EXPECT_NE(row->enemy_party_id, 0);
    EXPECT_GT(row->user_hp, 0);
    EXPECT_GT(row->party_hp1, 0) << "the companion's HP are stored too";
    EXPECT_NE(board->getChildByTag(AdventureMapScene::kBattleEffectTag), nullptr) << "the start effect shows";

    ASSERT_TRUE(runUntil([&] { return board->getBattleLayer() != nullptr; }));
    // Holds the battle beyond its removal from the board, as it is still used after the wait.
    platform::RefPtr<layer::BattleLayer> battle(board->getBattleLayer());
    EXPECT_EQ(battle->getEnemyPartyId(), row->enemy_party_id);
    EXPECT_EQ(battle->getDungeonId(), 1);
    EXPECT_EQ(battle->getAreaId(), 1);
    ASSERT_EQ(battle->getParty().size(), 2u);
    // Compares addresses, not values: board and battle share the same objects, so HP lost in the
    // fight are lost on the board too.
    EXPECT_EQ(battle->getParty()[0], board->getParty()[0].get()) << "the board's own characters fight";
    EXPECT_FALSE(board->isDiceEnabled()) << "no throw while the battle is on";

    // The recorder must be listening before the battle is played, or it would miss the event that
    // ends it.
    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish, layer::BattleLayer::kBattleRedire});
    ASSERT_TRUE(playBattle(board));
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleFinish), 1);
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleRedire), 0) << "the first area's parties are beaten";
    // playBattle() returns once the layer has lost its parent; the board must have forgotten it by
    // then as well.
    EXPECT_EQ(board->getBattleLayer(), nullptr);
    EXPECT_EQ(model::_UserBattle::get()->in_battle, 0) << "no battle is left pending";
    EXPECT_GT(model::_User::get()->exp, exp0) << "the victory's experience is stored";
    EXPECT_GT(board->getParty()[0]->getHp(), 0);
    ASSERT_TRUE(runUntil([&] { return board->isDiceEnabled(); }));
    EXPECT_TRUE(areaRow(1)->isGotStep(8));
    EXPECT_EQ(areaRow(1)->in_adventure, 1) << "the adventure goes on";
    throwDie(board);
    // The throw may show anything from 1 up, so any step past 8 counts as moving on.
    EXPECT_TRUE(runUntil([&] { return board->getCurrentIndex() > 8; })) << "the party moves on past the enemy";
}

TEST_F(BoardFlow, MonstersMetOnTheWayAreFoughtThenThePartyWalksOnToWhereTheDieSentIt) {
    model::_UserTutorial::clear(AdventureMapScene::kBattleTutorial);  // lesson 10 open: the die shows 6
    setOut(1, {1});
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Monsters wait on step 2 for sure.
    const model::_AreaStep::ptr& ambush = board->getSteps()[2];
    // An ordinary step is needed here: an enemy step would stop the party for good instead of
    // interrupting its walk.
    ASSERT_TRUE(ambush->isStep());
    ASSERT_FALSE(ambush->isEnemyStep());
    // A probability of 100 makes the meeting certain, whatever number is drawn. The group must be
    // set too, as it is where the enemy party comes from.
    ambush->enemy_probability = 100;
    ambush->enemy_group_id = 1;
    throwDie(board);
    ASSERT_TRUE(runUntil([&] { return board->getBattleLayer() != nullptr; }));
    // The party has halted on step 2 while its target is still 6, the number thrown from step 0.
    EXPECT_EQ(board->getCurrentIndex(), 2);
    EXPECT_EQ(board->getTargetIndex(), 6);
    const model::_UserBattle::ptr row = model::_UserBattle::get();
    EXPECT_EQ(row->step_index, 2);
    EXPECT_EQ(row->next_step, 6) << "a restart would walk on to the same target";
    ASSERT_TRUE(playBattle(board));
    EXPECT_EQ(model::_UserBattle::get()->in_battle, 0);
    EXPECT_TRUE(runUntil([&] { return board->getCurrentIndex() == 6; })) << "the party walks on after the victory";
}

TEST_F(BoardFlow, TheFirstBattlesLessonSpeaksInFrontOfTheBattleAndIsClearedByPlayingIt) {
    model::_UserTutorial::clear(AdventureMapScene::kTutorial);  // the board's lesson is done, the battle's is not
    ASSERT_FALSE(model::_UserTutorial::isClear(AdventureMapScene::kBattleTutorial));
    // The game's message boxes, as the start-up installs them; taken away again at the end.
    util::ScriptMessageBoxes::install();
    // The destructor runs on each way out of the test, also when an ASSERT returns early, so the
    // presenter and the open boxes do not reach the tests that follow.
    struct Uninstall {
        ~Uninstall() {
            util::ScriptRunner::shared()->setMessagePresenter({});
            manager::MessageBoxManager::sharedManager()->clear();
            manager::MessageBoxManager::sharedManager()->setModal(true);
        }
    } uninstall;
    setOut(1, {1});
    // One step before the enemy, so the first throw leads into the battle.
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,1", 7, "");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    throwDie(board);
    // The effect must be gone as well, so that the lesson's first message is looked for over the
    // battle itself.
    ASSERT_TRUE(runUntil([&] {
        return board->getBattleLayer() && !board->getChildByTag(AdventureMapScene::kBattleEffectTag);
    }));
    platform::RefPtr<layer::BattleLayer> battle(board->getBattleLayer());
    manager::MessageBoxManager* boxes = manager::MessageBoxManager::sharedManager();
    // A message the player can see: in front of the battle, then read with taps on it.
    auto readMessage = [&](const char* key) {
        // Ten frames give the script time to open its message. An ASSERT in here leaves only this
        // lambda, so the test goes on after such a failure.
        TestHarness::step(10);
        ASSERT_FALSE(boxes->isEnded()) << key;
        EXPECT_EQ(boxes->getGroupKey(), key);
        // Climbs from the newest box to its ancestor that hangs directly on the board. Z orders
        // compare between siblings, and the battle is a child of the board, so this is the level
        // at which the two can be compared.
        platform::Node* front = boxes->getBoxes().back().get();
        while (front->getParent() && front->getParent() != board) front = front->getParent();
        ASSERT_EQ(front->getParent(), board);
        EXPECT_GT(front->getZOrder(), battle->getZOrder()) << key << " is not hidden behind the battle";
        // A message may need several taps to read through. Thirty frames, half a second, pass
        // after each, and ten taps bound the loop if the box does not end.
        for (int taps = 0; taps < 10 && !boxes->isEnded(); ++taps) {
            TestHarness::tap(boxes->getBoxes().back().get());
            TestHarness::step(30);
        }
        EXPECT_TRUE(boxes->isEnded()) << key << " was read with taps";
    };
    readMessage("tutorial.battle");
    // The first button in drawing order (in the command window: Attack).
    std::function<platform::ControlButton*(platform::Node*)> firstButton = [&](platform::Node* root) {
        if (!root) return static_cast<platform::ControlButton*>(nullptr);
        if (auto* b = platform::dyncast<platform::ControlButton>(root)) return b;
        for (const auto& c : root->getChildren())
            if (platform::ControlButton* b = firstButton(c.get())) return b;
        return static_cast<platform::ControlButton*>(nullptr);
    };
    // The first character's command button opens the command window, which is what the lesson
    // waits for before its next message.
    TestHarness::tap(firstButton(battle->getParty()[0]->getCommandNode()));
    TestHarness::step(2);
    ASSERT_NE(battle->getCommandWindow(), nullptr);
    readMessage("tutorial.battle_command");
    TestHarness::tap(firstButton(battle->getCommandWindow()));  // Attack
    TestHarness::step(2);
    // Choosing the command closes the window, so the last message is read without it.
    EXPECT_EQ(battle->getCommandWindow(), nullptr);
    readMessage("tutorial.battle_fight");
    EXPECT_TRUE(model::_UserTutorial::isClear(AdventureMapScene::kBattleTutorial)) << "the lesson is over";
    // The lesson took the battle only as far as the first command; the remaining turns are played
    // here.
    ASSERT_TRUE(playBattle(board));
    EXPECT_TRUE(runUntil([&] { return board->isDiceEnabled(); }));
}

TEST_F(BoardFlow, ADefeatAndRetiringEndTheAdventureBackOnTheWorldMap) {
    clearLessons();
    setOut(1, {1});
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,1", 8, "");
    {
        // Back into a battle against the forest's boss with 1 HP each: it cannot be won.
        model::_UserBattle::ptr row = model::_UserBattle::get();
        row->in_battle = 1;
        // The arguments are dungeon 1, area 1, step 8, enemy group 1, enemy party 99 and next step
        // 8. Setting the party by hand picks the boss instead of one drawn from the group.
        row->updateMetaData(1, 1, 8, 1, 99, 8);
        row->user_hp = row->party_hp1 = 1;
        // With no MP either, no skill that costs MP can turn the fight.
        row->user_mp = row->party_mp1 = 0;
        row.save();
    }
    // The battle flag in the row makes the board go straight into the battle, so no throw is
    // needed.
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(runUntil([&] { return board->getBattleLayer() != nullptr; }));
    platform::RefPtr<layer::BattleLayer> battle(board->getBattleLayer());
    EXPECT_EQ(battle->getEnemyPartyId(), 99);
    EXPECT_EQ(battle->getParty()[0]->getHp(), 1) << "the stored HP are fought with";
    auto heard = testsupport::BusRecorder::listen({layer::BattleLayer::kBattleFinish, layer::BattleLayer::kBattleRedire});
    // True means that the battle has ended and left, not that it was won; the events counted below
    // tell the two apart.
    ASSERT_TRUE(playBattle(board));
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleRedire), 1);
    EXPECT_EQ(heard->count(layer::BattleLayer::kBattleFinish), 0);
    const model::_UserArea::ptr area = areaRow(1);
    // Retiring ends the adventure without counting as a clear, so the clear count stays at 0 and
    // the companion can be hired out again.
    EXPECT_EQ(area->in_adventure, 0) << "retired";
    EXPECT_EQ(area->clear_count, 0);
    EXPECT_EQ(model::_UserCompanion::get(1)->in_adventure, 0) << "the companion is free again";
    EXPECT_EQ(model::_UserBattle::get()->in_battle, 0);
    // Sixty frames, one second, for the change of scene.
    TestHarness::step(60);
    // A null cast shows that the running scene is not the board; which scene it is instead is not
    // checked here.
    EXPECT_EQ(platform::dyncast<AdventureMapScene>(platform::Director::getInstance().getRunningScene()), nullptr)
        << "the board gave way to the world map";
}

TEST_F(BoardFlow, TheGoalClearsTheAreaGrantsItsFindAndReturnsToTheWorldMap) {
    clearLessons();
    setOut(1, {1});
    // Step 10 is one short of the goal on step 11, and the kind 1 at the end gives the goal a
    // find.
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,1", 10, "");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    const int before = itemCount();
    throwDie(board);
    // The adventure ends in the database on arrival, before the reward window is shown, so closing
    // the game at that window does not undo the clear.
    ASSERT_TRUE(runUntil([&] { return areaRow(1)->in_adventure == 0; }));
    const model::_UserArea::ptr row = areaRow(1);
    EXPECT_EQ(row->clear_count, 1);
    // The stored kinds are wiped with the clear, which leaves no board to resume.
    EXPECT_TRUE(row->step_info.empty());
    EXPECT_TRUE(areaRow(2)) << "the next area is released";
    EXPECT_EQ(model::_UserCompanion::get(1)->in_adventure, 0);
    EXPECT_GT(itemCount(), before) << "the goal's find is granted with the clear";
    ASSERT_TRUE(runUntil([&] { return hasRewardList(board); }));
    // The way back to the world map opens once the player has closed the window.
    closeRewards(board);
    TestHarness::step(60);
    const bool closed = platform::dyncast<AdventureMapScene>(platform::Director::getInstance().getRunningScene()) == nullptr;
    EXPECT_TRUE(closed) << "the board gave way to the world map";
}

TEST_F(BoardFlow, AGoalDrawnEmptyStillEndsTheAdventure) {
    clearLessons();
    setOut(1, {});
    // The last kind is 0, so the goal gives nothing and there is no window whose closing could end
    // the adventure; it has to end by itself.
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,0", 10, "");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    throwDie(board);
    ASSERT_TRUE(runUntil([&] { return areaRow(1)->in_adventure == 0; }));
    EXPECT_EQ(areaRow(1)->clear_count, 1);
}

TEST_F(BoardFlow, RetiringReleasesTheCompanionsAndEndsTheAdventureUncleared) {
    clearLessons();
    setOut(1, {1});
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Sends the event a lost battle would send, without a battle. No frame is stepped before the
    // checks, so the board must have stored the retreat by the time sendEvent() returns.
    event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::BattleLayer::kBattleRedire));
    const model::_UserArea::ptr row = areaRow(1);
    EXPECT_EQ(row->in_adventure, 0);
    EXPECT_EQ(row->clear_count, 0);
    EXPECT_EQ(model::_UserCompanion::get(1)->in_adventure, 0);
    TestHarness::step(60);
    EXPECT_EQ(platform::dyncast<AdventureMapScene>(platform::Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(BoardFlow, AResumedBoardShowsTheStoredKindsHidesTakenStepsAndStandsWhereItStopped) {
    clearLessons();
    setOut(1, {});
    // Twelve kinds for twelve steps, the party on step 3, and steps 1 and 3 taken.
    storeBoard(1, "0,1,2,1,0,1,1,0,3,1,2,1", 3, "1,3");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isResumed());
    EXPECT_EQ(board->getCurrentIndex(), 3);
    // The party stands on its step at once, without a walk from the start.
    EXPECT_EQ(board->getPartyNode()->getPosition(), board->getSteps()[3]->getPosition());
    // Steps 1 and 3 still have a kind in the stored list, but they have been taken, so none of
    // their markers may show. Step 2 was passed over and keeps its rare marker.
    EXPECT_FALSE(board->getStepNode(1)->isAnyVisible());
    EXPECT_FALSE(board->getStepNode(3)->isAnyVisible());
    EXPECT_TRUE(board->getStepNode(2)->getRare()->isVisible());
    EXPECT_EQ(areaRow(1)->step_info, "0,1,2,1,0,1,1,0,3,1,2,1") << "nothing is drawn again";
    EXPECT_EQ(lrand48(), 89401895) << "only the enemy picture (draw 1) and the sprite (draw 2) drew";
}

TEST_F(BoardFlow, StoredHpOfAnotherAdventureIsNotTaken) {
    clearLessons();
    setOut(1, {});
    storeBoard(1, "0,1,2,1,0,1,1,0,3,1,2,1", 3, "1,3");
    {
        model::_UserBattle::ptr battle = model::_UserBattle::get();
        // The arguments begin with dungeon and area, so this row belongs to dungeon 2, area 4,
        // while the board entered is area 1 of dungeon 1.
        battle->updateMetaData(2, 4, 0, 0, 0, 0);  // the last battle was in another dungeon
        battle->user_hp = 1;
        battle.save();
    }
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // The stored 1 HP is ignored and the fighter starts at full HP.
    EXPECT_EQ(board->getParty()[0]->getHp(), board->getParty()[0]->getMaxHp());

    {
        model::_UserBattle::ptr battle = model::_UserBattle::get();
        // Only the dungeon and the area change in effect; user_hp is left at 1, so the second
        // entry differs from the first just in whose battle it was.
        battle->updateMetaData(1, 1, 0, 0, 0, 0);
        battle.save();
    }
    board = enter();
    EXPECT_EQ(board->getParty()[0]->getHp(), 1) << "HP of this adventure's last battle carry over";
}

TEST_F(BoardFlow, AStoredBoardThatNoLongerFitsTheStepsIsRedrawnAndClamped) {
    clearLessons();
    setOut(1, {});
    // Three kinds for a board of twelve steps, and a place far past its end.
    storeBoard(1, "0,1,2", 40, "1");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Place 40 is clamped to the last index, 11, and the row is corrected too, so the next entry
    // finds a board that fits.
    EXPECT_EQ(board->getCurrentIndex(), 11);
    const model::_UserArea::ptr row = areaRow(1);
    EXPECT_EQ(row->current_step, 11);
    // Eleven commas separate twelve kinds. The three stored ones stay in front and the missing
    // nine are drawn.
    EXPECT_EQ(std::count(row->step_info.begin(), row->step_info.end(), ','), 11);
    EXPECT_EQ(row->step_info.substr(0, 6), "0,1,2,");
}

TEST_F(BoardFlow, ABattleInterruptedByARestartResumesWithTheSamePartyTargetAndHp) {
    clearLessons();
    setOut(1, {1});
    // The area row still says step 7 while the battle row says step 8. The board must take its
    // place from the battle, as the check for index 8 below shows.
    storeBoard(1, "0,0,0,0,0,0,0,0,3,0,0,1", 7, "");
    {
        model::_UserBattle::ptr battle = model::_UserBattle::get();
        battle->in_battle = 1;
        // Dungeon 1, area 1, step 8, enemy group 1, enemy party 12, next step 8. The party is
        // fixed so that a fresh draw on resuming would show up.
        battle->updateMetaData(1, 1, 8, 1, 12, 8);
        battle->user_hp = 27;  // as the battle's start stored them
        battle->user_mp = 3;
        battle->party_hp1 = 33;
        battle->party_mp1 = 2;
        battle.save();
    }
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isBattleResume());
    EXPECT_EQ(board->getCurrentIndex(), 8);
    EXPECT_EQ(board->getTargetIndex(), 8);
    // The die stays locked from the start, so the player cannot walk away from the pending battle.
    EXPECT_FALSE(board->isDiceEnabled());
    EXPECT_EQ(model::_UserBattle::get()->enemy_party_id, 12) << "the same party is fought again";
    ASSERT_TRUE(runUntil([&] { return board->getBattleLayer() != nullptr; }));
    EXPECT_EQ(board->getBattleLayer()->getEnemyPartyId(), 12);
    // Fighter 0 is the player and fighter 1 the companion; each gets back its own stored HP.
    EXPECT_EQ(board->getBattleLayer()->getParty()[0]->getHp(), 27) << "with the HP stored for it";
    EXPECT_EQ(board->getBattleLayer()->getParty()[0]->getMp(), 3);
    EXPECT_EQ(board->getBattleLayer()->getParty()[1]->getHp(), 33);
    ASSERT_TRUE(playBattle(board));
    // Winning the resumed battle leads back to the ordinary state of the board, with the flag
    // cleared so that it does not resume again.
    ASSERT_TRUE(runUntil([&] { return board->isDiceEnabled(); }));
    EXPECT_EQ(model::_UserBattle::get()->in_battle, 0);
}

TEST_F(BoardFlow, AnEventStepLetsThePartyThrowAgain) {
    clearLessons();
    setOut(5, {});
    // Area 5 has an event step at index 8.
    model::_AreaStep::list steps = model::_AreaStep::get(5);
    // Guards the data the test leans on: if the event moved to another step, the test would stop
    // here rather than fail later for an unclear reason.
    ASSERT_TRUE(steps[8]->isEvent());
    // Area 5 has thirteen steps. The party stands on step 7, between the enemies on 6 and 10, so
    // the event is one step ahead.
    storeBoard(5, "0,0,0,0,0,0,3,0,0,0,3,0,1", 7, "");
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Entering has drawn numbers of its own, so the reset comes after it to make the throw the
    // first draw.
    resetGenerator();  // the next throw is 1: onto the event step
    throwDie(board);
    // Arriving is not enough: the die must be enabled again, or the party would be stuck on the
    // event step.
    ASSERT_TRUE(runUntil([&] { return board->getCurrentIndex() == 8 && board->isDiceEnabled(); }));
    EXPECT_EQ(areaRow(5)->current_step, 8);
}

TEST_F(BoardFlow, WithoutAnAdventureUnderWayTheBoardGivesWayToTheWorldMap) {
    // Shows the board without setOut(), and without enter(), because the running scene is expected
    // to be another one in the end.
    platform::Director::getInstance().replaceScene(AdventureMapScene::create());
    TestHarness::step(90);
    platform::Scene* running = platform::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(platform::dyncast<AdventureMapScene>(running), nullptr) << "no dead end on an empty board";
}

TEST_F(BoardFlow, TheStartUpCanLandOnTheAdventureInProgress) {
    // With no adventure stored it returns false, so the start-up can go elsewhere.
    EXPECT_FALSE(AdventureMapScene::gotoAdventureInProgress()) << "no adventure under way";
    setOut(4, {});
    clearLessons();
    // Without the hand-over values the board finds the adventure itself.
    model::GlobalEntity::removeAllObjects();
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    // Both numbers come from the stored adventure, area 4 in dungeon 2, since the shared objects
    // that setOut() filled have been removed.
    EXPECT_EQ(board->getAreaId(), 4);
    EXPECT_EQ(board->getDungeonId(), 2);

    // Besides returning true, the call puts the hand-over values back, as the checks below show.
    EXPECT_TRUE(AdventureMapScene::gotoAdventureInProgress());
    // The values are held as platform::Integer objects, so they are cast and checked for null
    // before they are read.
    auto* area = platform::dyncast<platform::Integer>(model::GlobalEntity::getObject("areaId"));
    auto* dungeon = platform::dyncast<platform::Integer>(model::GlobalEntity::getObject("dungeonId"));
    ASSERT_NE(area, nullptr);
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(area->getValue(), 4);
    EXPECT_EQ(dungeon->getValue(), 2);
}

}  // namespace
}  // namespace boardtest
