// The battle as a player meets it on a phone, at 640 x 960 and 640 x 1136: the choice of commands,
// the command and skill windows, a turn in progress, the result screen and the revival offer, each
// audited (reachable controls, readable text) with a screenshot.
#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "Layer/InfoDialogLayer.h"
#include "Model/GlobalEntity.h"
#include "TestPaths.h"
#include "UI/AnyItemSelectWindow.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace battleflow {
namespace {

// Runs each battle scenario once per phone size. The size reaches the base fixture through frame_,
// which decides how large the stage is and whether an audit object is made.
class BattleAudit : public BattleFlowTest, public ::testing::WithParamInterface<platform::Size> {
protected:
    // Set in the constructor because the base SetUp already reads frame_.
    BattleAudit() { frame_ = GetParam(); }
    void SetUp() override {
        model::GlobalEntity::removeAllObjects();
        BattleFlowTest::SetUp();
        // The base makes no audit for the design frame, so a parameter equal to that size stops
        // here.
        ASSERT_NE(audit_, nullptr);
        audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "battle");
    }
    void TearDown() override {
        BattleFlowTest::TearDown();
        model::GlobalEntity::removeAllObjects();
    }
    // Depth-first search with its own stack. The last child is visited first, so with several
    // buttons under the node the later branch wins; with none, the null result fails the assertion
    // in tap.
    static platform::ControlButton* commandButton(model::BattleChara* member) {
        std::vector<platform::Node*> stack = {member->getCommandNode()};
        while (!stack.empty()) {
            platform::Node* n = stack.back();
            stack.pop_back();
            if (auto* b = platform::dyncast<platform::ControlButton>(n)) return b;
            for (const auto& c : n->getChildren()) stack.push_back(c.get());
        }
        return nullptr;
    }
};

TEST_P(BattleAudit, ChoosingATurnAndTheResult) {
    ownCompanion();
    // Holds the layer for the whole test, so its outcome can be read even after it has left the
    // scene.
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kThreeEnemies));
    ASSERT_NE(layer.get(), nullptr);
    frame(30);
    EXPECT_UI_AUDIT(*audit_, "battle: choosing commands");

    tap(commandButton(member(0)));
    ASSERT_NE(layer->getCommandWindow(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "battle: command window");

    tap(layer->getButton("commandSkillButton"));
    ASSERT_NE(layer->getSkillWindow(), nullptr);
    frame(10);
    EXPECT_UI_AUDIT(*audit_, "battle: skill window");
    platform::RefPtr<myui::AnyItemSelectWindow> window(layer->getSkillWindow());
    // The window may have no cancel button, in which case OK closes it. Both are cast to Node to
    // give the conditional one type.
    tap(window->getCancelButton() ? static_cast<platform::Node*>(window->getCancelButton())
                                  : static_cast<platform::Node*>(window->getOkButton()));
    ASSERT_EQ(layer->getSkillWindow(), nullptr);

    tapButton("battleButton");
    frame(25);  // the first fighter on its way
    EXPECT_UI_AUDIT(*audit_, "battle: turn in progress");
    // The first turn is already running, so each round waits for it before starting the next.
    // After 12 rounds without an outcome the loop ends and the Victory assertion fails, rather
    // than looping forever.
    for (int turn = 0; turn < 12 && layer->getOutcome() == layer::BattleLayer::Outcome::None; ++turn) {
        ASSERT_TRUE(runUntil([&] { return !layer->isTurnRunning(); }));
        if (layer->getOutcome() != layer::BattleLayer::Outcome::None) break;
        ASSERT_TRUE(playTurn());
    }
    ASSERT_EQ(layer->getOutcome(), layer::BattleLayer::Outcome::Victory);
    ASSERT_TRUE(runUntil([&] { return layer->getButton("resultOkButton")->isEnabled(); }, 900));
    EXPECT_UI_AUDIT(*audit_, "battle: result");
}

TEST_P(BattleAudit, RevivalOffer) {
    platform::RefPtr<layer::BattleLayer> layer(startBattle(kOgre));
    ASSERT_NE(layer.get(), nullptr);
    // A single turn against this party has to bring up the offer; playTurn stops waiting once that
    // dialog is there.
    ASSERT_TRUE(playTurn());
    ASSERT_NE(layer->getMagicItemDialog(), nullptr);
    frame(20);
    EXPECT_UI_AUDIT(*audit_, "battle: revival offer");
    platform::RefPtr<layer::InfoDialogLayer> offer(layer->getMagicItemDialog());
    tap(offer->getCancelButton());
    frame(10);
    EXPECT_UI_AUDIT(*audit_, "battle: defeat result");
}

INSTANTIATE_TEST_SUITE_P(Phones, BattleAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             // The height alone names the case, giving 960 and 1136. Another size
                             // of the same height would need a longer name, as test names must be
                             // unique.
                             return std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace battleflow
