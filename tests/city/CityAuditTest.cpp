/*
 * Walks one player through the city at two frame sizes and runs the UI audit at every stop. The
 * stops build on each other: the scrolled and the unscrolled map, a townsperson's talk, a
 * mission's offer, its delivery with the piece chooser, and last a locked city. Each message or
 * window is closed before the next step.
 */
#include <string>

#include "CityFixture.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "Layer/MissionInfoDialog.h"
#include "Manager/MessageBoxManager.h"
#include "Model/SpriteChara.h"
#include "Scene/CityScene.h"
#include "TestPaths.h"
#include "UI/TapItemBase.h"
#include "UiAudit.h"
#include "platform/app/Director.h"

namespace citytest {
namespace {

// CityTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CityAuditTest : public CityTest, public ::testing::WithParamInterface<platform::Size> {
protected:
    // The audit cannot scroll: map objects outside the band between the bars are reached by
    // scrolling the map, which the second city state shows.
    static void ignoreScrolledAway(testsupport::UiAudit& audit, scene::CityScene* city) {
        const float low = scene::BaseScene::kAdHeight + scene::BaseScene::kGlobalMenuHeight;
        const float high = platform::Director::getInstance().getVisibleSize().height - layer::HeaderLayer::kHeight;
        for (const auto& child : city->getObjectsLayer()->getChildren()) {
            // World positions include the current scrolling, so this must run after the map has
            // been moved, and again for each newly entered city.
            const platform::Point at = city->getObjectsLayer()->convertToWorldSpace(child->getPosition());
            const float width = platform::Director::getInstance().getVisibleSize().width;
            // An object stays in the audit only if it has 40 units of room below the upper bar and
            // lies at least 20 from both sides, so from 20 to 620 at a width of 640.
            if (at.y < low || at.y + 40 > high || at.x < 20 || at.x > width - 20) audit.ignore(child.get());
        }
    }
};

TEST_P(CityAuditTest, EveryStateAPlayerMeetsIsReachableAndReadable) {
    const platform::Size size = GetParam();
    testsupport::UiAudit audit(static_cast<int>(size.width), static_cast<int>(size.height));
    audit.setScreenshotFolder(testsupport::binaryDir() / "test-output" / "city");
    restartAt(size);
    clearTutorial(7);
    give(12, {30, 45});

    scene::CityScene* scrolled = enterCity(1);
    scrolled->getScrollView()->setContentOffset(platform::Point(-160, 0));
    frame(5);
    ignoreScrolledAway(audit, scrolled);
    EXPECT_UI_AUDIT(audit, "city: Arlen scrolled to the bottom");

    scene::CityScene* home = enterCity(1);
    frame(5);
    ignoreScrolledAway(audit, home);
    EXPECT_UI_AUDIT(audit, "city: Arlen");

    tapChara(platform::dyncast<model::SpriteChara>(home->getObjectsLayer()->getChildByTag(3)));
    frame(2);
    EXPECT_UI_AUDIT(audit, "city: townsperson talks");
    // The talk must be gone before the mission giver is tapped.
    manager::MessageBoxManager::sharedManager()->clear();

    // The story message of mission 5, then its offer.
    tapChara(giver(home, 5));
    frame(2);
    // Moving past the story message is what brings up the offer, so the dialog is asked for only
    // afterwards.
    manager::MessageBoxManager::sharedManager()->nextMessageCallback();
    frame(2);
    ASSERT_NE(home->getMissionDialog(), nullptr);
    EXPECT_UI_AUDIT(audit, "mission dialog: offer");
    // Accepts the mission; the delivery opened next is for the same one.
    home->getMissionDialog()->onOk();
    frame(2);

    layer::MissionInfoDialog* delivery = openDelivery(home, 5);
    ASSERT_NE(delivery, nullptr);
    frame(2);
    EXPECT_UI_AUDIT(audit, "mission dialog: delivery, one piece short");
    // Sends the tap event for the second order item directly, without a touch on the screen.
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(myui::TapItemBase::kTapEvent, delivery->getOrderItems().at(1).get()));
    frame(2);
    EXPECT_UI_AUDIT(audit, "mission dialog: choosing pieces");
    // The piece chooser belongs to the delivery dialog, so it is closed first.
    delivery->getOpenWindow()->onCancel();
    frame(2);
    delivery->onCancel();
    frame(2);

    enterCity(4);
    frame(2);
    EXPECT_UI_AUDIT(audit, "city: locked notice");
}

// The height alone names each run, which is enough while no two frames share one.
INSTANTIATE_TEST_SUITE_P(Frames, CityAuditTest,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.height)); });

}  // namespace
}  // namespace citytest
