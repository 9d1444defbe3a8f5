// The world map and its preparation window as a player meets them at the two phone frames: the map,
// both lists, and every dialog of setting out pass the UI audit.
#include <memory>
#include <string>

#include "AdventureFixture.h"
#include "Model/SpriteTouchObject.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserTutorial.h"
#include "Scene/AdventureScene.h"
#include "TestPaths.h"
#include "UI/AdventurePrepare.h"
#include "UiAudit.h"
#include "platform/app/Director.h"
#include "platform/testing/TestHarness.h"

namespace adventuretest {
namespace {

using platform::TestHarness;
using testsupport::UiAudit;

// Each test below runs once per frame size, with the size as the test parameter.
class AdventureAudit : public AdventureTest, public ::testing::WithParamInterface<platform::Size> {
protected:
    // The base class starts the stage at its default frame, so it is started again at the size
    // under test. The audit gets the same size, since it judges the layout against that frame.
    // Restarting also turns the leak check off for these tests.
    void SetUp() override {
        AdventureTest::SetUp();
        restartStage(GetParam());
        audit_ = std::make_unique<UiAudit>(static_cast<int>(GetParam().width), static_cast<int>(GetParam().height));
        audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "adventure");
    }
    // The audit goes first, while the stage it was used with is still up; the base class then
    // shuts the stage down.
    void TearDown() override {
        audit_.reset();
        AdventureTest::TearDown();
    }
    // The two steps let the scene change take effect before the running scene is read. If another
    // scene is running, the cast gives null, which the tests assert on.
    scene::AdventureScene* enter() {
        platform::Director::getInstance().replaceScene(scene::AdventureScene::create());
        TestHarness::step(2);
        return platform::dyncast<scene::AdventureScene>(platform::Director::getInstance().getRunningScene());
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so a null node is
    // reported and the test carries on.
    static void tap(const platform::Node* node) {
        ASSERT_NE(node, nullptr);
        TestHarness::tap(node);
        TestHarness::step(2);
    }
    // The window's entries are keyed by the row id in user_companion, not by the companion's id,
    // so the id is translated first. The companion must have been hired already; one that is hired
    // but not listed gives null.
    static myui::TapItemToggle* companion(myui::AdventurePrepare* window, int companionId) {
        const auto& items = window->getCompanionItems();
        auto found = items.find(static_cast<int>(model::_UserCompanion::get(companionId).get_id()));
        return found == items.end() ? nullptr : found->second.get();
    }
    // Opens Whisperwood, picks Forest Edge and Bram; the companion window is showing.
    myui::AdventurePrepare* chooseBram(scene::AdventureScene* map) {
        // Place 5 on the map is Whisperwood, and tapping it creates the preparation window that
        // getPrepare() returns.
        tap(map->getMapObjectNode(5)->getButton());
        myui::AdventurePrepare* window = map->getPrepare();
        if (!window) return nullptr;
        const myui::TabWindow::ItemMap areas = window->getAreaWindow()->getItems();
        // The list puts the furthest released area first. For a new player only Forest Edge is
        // released, so the front entry is the right one.
        tap(areas.at(1).front()->getButton());
        myui::TapItemToggle* bram = companion(window, 1);
        if (!bram) return nullptr;
        tap(bram->getButton());
        return window;
    }

    std::unique_ptr<UiAudit> audit_;
};

// Covers three screens in the order a player reaches them. With 100 G the companion list holds
// entries that can be chosen and one that cannot.
TEST_P(AdventureAudit, TheMapAndBothListsOfANewPlayer) {
    setPlayer(100, 0, 21);
    hire({1, 2, 3, 4});  // Dorn is too dear for 100 G
    scene::AdventureScene* map = enter();
    ASSERT_NE(map, nullptr);
    EXPECT_UI_AUDIT(*audit_, "world map");
    tap(map->getMapObjectNode(5)->getButton());
    myui::AdventurePrepare* window = map->getPrepare();
    ASSERT_NE(window, nullptr);
    EXPECT_UI_AUDIT(*audit_, "area list");
    const myui::TabWindow::ItemMap areas = window->getAreaWindow()->getItems();
    tap(areas.at(1).front()->getButton());
    ASSERT_TRUE(window->getCompanionWindow()->isVisible());
    // Mira costs 30, which leaves 70: Bram at 50 can still be chosen, Lila at 80 no longer can.
    // The audited list therefore shows a ticked entry, an open one and refused ones together.
    tap(companion(window, 4)->getButton());
    EXPECT_UI_AUDIT(*audit_, "companion list");
}

// Walks one window through its dialogs without reopening it, changing the player between taps so
// that the next dialog comes up.
TEST_P(AdventureAudit, TheDialogsOfSettingOut) {
    setPlayer(300, 0, 21);
    hire({1});
    // The equipment button is shown once this lesson is cleared, so the lesson must be cleared
    // before the map is entered.
    model::_UserTutorial::clear(scene::AdventureScene::kEquipmentTutorial);
    scene::AdventureScene* map = enter();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->getEquipmentButton() && map->getEquipmentButton()->isVisible());
    EXPECT_UI_AUDIT(*audit_, "world map with the equipment button");
    myui::AdventurePrepare* window = chooseBram(map);
    ASSERT_NE(window, nullptr);
    tap(window->getCompanionWindow()->getFinishButton());
    ASSERT_NE(window->getInfoDialog(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "set-out confirmation");
    // Cancelling keeps Bram chosen, so Done can be tapped again below with other player values.
    tap(window->getInfoDialog()->getCancelButton());

    // Forest Edge costs 5 power and the player now has 2, so Done offers a refill instead of the
    // confirmation. With no magic stones, accepting the offer leads to the notice.
    setPlayer(300, 0, 2);
    tap(window->getCompanionWindow()->getFinishButton());
    ASSERT_EQ(window->getInfoDialog()->getType(), myui::AdventurePrepare::kDialogMagicItem);
    EXPECT_UI_AUDIT(*audit_, "power refill offer");
    tap(window->getInfoDialog()->getOkButton());
    ASSERT_EQ(window->getInfoDialog()->getType(), myui::AdventurePrepare::kDialogNoMagicItem);
    EXPECT_UI_AUDIT(*audit_, "no magic stone notice");
    tap(window->getInfoDialog()->getOkButton());

    // Called directly, since the taps in this test do not lead to a failed departure.
    window->showError();
    EXPECT_UI_AUDIT(*audit_, "set-out error");
}

INSTANTIATE_TEST_SUITE_P(PhoneFrames, AdventureAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so the sizes are cut to whole numbers, giving "640x960" and
                             // "640x1136".
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace adventuretest
