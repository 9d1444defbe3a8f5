// The board as a player meets it at the two phone frames: waiting for a throw, the die rolling, a
// find with its reward window, the battle start effect, the battle itself and the goal.
#include <memory>

#include "BoardFixture.h"
#include "Layer/BattleLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Model/_UserArea.h"
#include "TestPaths.h"
#include "UiAudit.h"
#include "platform/scene/ControlButton.h"
#include "platform/render/SceneRenderer.h"
#include "platform/testing/TestHarness.h"

namespace boardtest {
namespace {

using platform::TestHarness;
using scene::AdventureMapScene;
using testsupport::UiAudit;

// Each test body runs once for each frame size, which GetParam() returns.
class BoardAudit : public BoardTest, public ::testing::WithParamInterface<platform::Size> {
protected:
    void SetUp() override {
        // The base starts the stage first; restartStage() then replaces it with one of the wanted
        // frame and turns the leak check off. The audit comes last and gets the same size as that
        // stage.
        BoardTest::SetUp();
        restartStage(GetParam());
        audit_ = std::make_unique<UiAudit>(static_cast<int>(GetParam().width), static_cast<int>(GetParam().height));
        audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "board");
    }
    void TearDown() override {
        // The audit is released while the stage is still up, before the base class takes the stage
        // down.
        audit_.reset();
        BoardTest::TearDown();
    }
    // Looks at the board's direct children, so a window nested deeper would not be found.
    static bool hasRewardList(AdventureMapScene* board) {
        for (const auto& child : board->getChildren())
            if (platform::dyncast<layer::RewardDialogLayer>(child.get())) return true;
        return false;
    }
    // Overwrites the kinds and the party's place in a row that must exist already: call it after
    // setOut() and before enter(), which reads them.
    static void store(int areaId, const std::string& kinds, int current) {
        model::_UserArea::ptr row = model::_UserArea::findOne("area_id = %d", areaId);
        row->step_info = kinds;
        row->current_step = current;
        row.save();
    }

    std::unique_ptr<UiAudit> audit_;
};

TEST_P(BoardAudit, WaitingRollingAndAFind) {
    clearLessons();
    setOut(1, {1, 2});
    // One digit for each step, counted from 0. Steps 1 to 7 carry finds, so a throw of 1 to 6 from
    // step 0 ends on one whatever the die shows.
    store(1, "0,1,1,1,1,1,1,1,3,1,1,2", 0);
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    EXPECT_UI_AUDIT(*audit_, "board: waiting for a throw");
    TestHarness::tap(board->getDiceButton());
    TestHarness::step(10);
    EXPECT_UI_AUDIT(*audit_, "board: the die rolling");
    ASSERT_TRUE(runUntil([&] { return hasRewardList(board); }));
    TestHarness::step(10);
    EXPECT_UI_AUDIT(*audit_, "board: a find's reward window");
}

TEST_P(BoardAudit, TheBattleStartEffectAndTheGoal) {
    clearLessons();
    setOut(1, {});
    // The party stands on step 7, right before the enemy on step 8, so any throw stops there.
    store(1, "0,0,0,0,0,0,0,0,3,0,0,2", 7);
    AdventureMapScene* board = enter();
    ASSERT_NE(board, nullptr);
    EXPECT_UI_AUDIT(*audit_, "board: next to an enemy step");
    TestHarness::tap(board->getDiceButton());
    ASSERT_TRUE(runUntil([&] { return board->getChildByTag(AdventureMapScene::kBattleEffectTag) != nullptr; }));
    // Past the flashes, with the warning shown.
    TestHarness::step(45);
    EXPECT_UI_AUDIT(*audit_, "board: battle start effect");
    // Waits for the battle to be up and the effect to be gone, so the audit does not see both at
    // once.
    ASSERT_TRUE(runUntil([&] {
        return board->getBattleLayer() && !board->getChildByTag(AdventureMapScene::kBattleEffectTag);
    }));
    TestHarness::step(30);
    EXPECT_UI_AUDIT(*audit_, "board: the battle laid over the board");
    // Holds the battle alive through the checks below, even once the board lets go of it.
    platform::RefPtr<layer::BattleLayer> battle(board->getBattleLayer());
    // The battle button is disabled during a turn, so each round waits for the button or the
    // result. The result may be what ended the wait, hence the second look before the tap. Thirty
    // turns bound the loop.
    for (int turn = 0; turn < 30 && !battle->getResultNode(); ++turn) {
        ASSERT_TRUE(runUntil([&] { return battle->getResultNode() || battle->getButton("battleButton")->isEnabled(); }));
        if (!battle->getResultNode()) TestHarness::tap(battle->getButton("battleButton"));
    }
    ASSERT_TRUE(runUntil([&] { return battle->getButton("resultOkButton")->isEnabled(); }));
    EXPECT_UI_AUDIT(*audit_, "board: the battle's result");
    // The battle is decided by now; this closes the result and the reward windows until the layer
    // has left.
    ASSERT_TRUE(playBattle(board));
    ASSERT_TRUE(runUntil([&] { return board->isDiceEnabled(); }));

    // Moves the stored party to step 10, one short of the goal on step 11, whose kind 2 is a rare
    // find and so brings a reward window.
    store(1, "0,0,0,0,0,0,0,0,3,0,0,2", 10);
    // Entering again replaces the scene, so the old board pointer must not be used any more.
    board = enter();
    ASSERT_NE(board, nullptr);
    TestHarness::tap(board->getDiceButton());
    ASSERT_TRUE(runUntil([&] { return board->getCurrentIndex() == 11; }));
    TestHarness::step(40);
    EXPECT_UI_AUDIT(*audit_, "board: goal");
    ASSERT_TRUE(runUntil([&] { return hasRewardList(board); }));
    TestHarness::step(10);
    EXPECT_UI_AUDIT(*audit_, "board: the goal's reward window");
}

INSTANTIATE_TEST_SUITE_P(PhoneFrames, BoardAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             // Yields names such as 640x1136. Test names may hold only letters,
                             // digits and underscores, so the sizes are cast to whole numbers to
                             // avoid a decimal point.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace boardtest
