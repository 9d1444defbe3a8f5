/*
 * Checks the adventure map by running the real scene under the test harness: a test sets up a
 * player, enters the map, sends taps, pinches or drags, and reads the result from the scene nodes
 * and the stored models. Effects show only after the harness has stepped, so an action and its
 * check are usually separated by a step. The stored player rows and the GlobalEntity values
 * outlive a scene, which lets a test enter the map again and see what was carried over.
 */
#include <string>

#include "AdventureFixture.h"
#include "Event/EventManager.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteTouchObject.h"
#include "Model/_MapObject.h"
#include "Model/_UserArea.h"
#include "Model/_UserMapObject.h"
#include "Model/_UserTutorial.h"
#include "Layer/GlobalMenuLayer.h"
#include "Scene/AdventureScene.h"
#include "UI/AdventurePrepare.h"
#include "UI/EquipmentSelectWindow.h"
#include "UI/ScrollViewCustom.h"
#include "UI/TabWindow.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/testing/TestHarness.h"

namespace adventuretest {
namespace {

using platform::TestHarness;

// Ids of places on the map, which differ from dungeon and area ids: kWhisperwood is map object 5
// but leads to dungeon 1 and area 1.
constexpr int kArlen = 1, kBrookvale = 2, kWhisperwood = 5, kAshenPeak = 7;

class WorldMap : public AdventureTest {
protected:
    // Builds a new scene on each call and returns what the Director reports as running after two
    // steps, not the scene it created. Nodes and windows fetched before a second call belong to
    // the earlier scene, so fetch them again.
    scene::AdventureScene* enter() {
        scene::AdventureScene* map = scene::AdventureScene::create();
        platform::Director::getInstance().replaceScene(map);
        TestHarness::step(2);
        return platform::dyncast<scene::AdventureScene>(platform::Director::getInstance().getRunningScene());
    }
    // Taps the place's button and steps once so that the tap takes effect. A missing place fails
    // the test here, but the fatal assertion leaves only this helper; the calling test carries on.
    static void tapObject(scene::AdventureScene* map, int id) {
        model::SpriteTouchObject* object = map->getMapObjectNode(id);
        ASSERT_NE(object, nullptr) << id;
        TestHarness::tap(object->getButton());
        TestHarness::step();
    }
};

TEST_F(WorldMap, ShowsTheOpenPlacesNewExceptTheHomeTownAndTheLockedOneOnlyOnceGiven) {
    setPlayer(300, 0, 21);
    scene::AdventureScene* map = enter();
    ASSERT_NE(map, nullptr);
    for (int id : {kArlen, kBrookvale, kWhisperwood}) ASSERT_NE(map->getMapObjectNode(id), nullptr) << id;
    EXPECT_EQ(map->getMapObjectNode(kAshenPeak), nullptr) << "locked until a reward gives it";
    EXPECT_FALSE(model::_UserMapObject::get(kAshenPeak)) << "seeing the map gives no locked place";
    // The home town starts without the new mark while the other open places have it; the stored
    // flag and the icon on the node are checked separately.
    EXPECT_EQ(model::_UserMapObject::get(kArlen)->is_new, 0);
    EXPECT_EQ(model::_UserMapObject::get(kBrookvale)->is_new, 1);
    EXPECT_FALSE(map->getMapObjectNode(kArlen)->getIconNew()->isVisible());
    EXPECT_TRUE(map->getMapObjectNode(kWhisperwood)->getIconNew()->isVisible());

    // The place is given through the model, so the map is entered again before its node is looked
    // up.
    ASSERT_TRUE(model::_UserMapObject::add(model::_MapObject::findOne(kAshenPeak)));
    map = enter();
    EXPECT_NE(map->getMapObjectNode(kAshenPeak), nullptr);
}

TEST_F(WorldMap, TappingADungeonClearsItsNewMarkAndOpensItsPreparation) {
    setPlayer(300, 0, 21);
    scene::AdventureScene* map = enter();
    model::_UserTutorial::clear(scene::AdventureScene::kAdventureTutorial);
    tapObject(map, kWhisperwood);
    EXPECT_EQ(model::_UserMapObject::get(kWhisperwood)->is_new, 0);
    EXPECT_FALSE(map->getMapObjectNode(kWhisperwood)->getIconNew()->isVisible());
    myui::AdventurePrepare* prepare = map->getPrepare();
    ASSERT_NE(prepare, nullptr);
    // The window carries the dungeon id, 1, and not the id of the tapped place, 5.
    EXPECT_EQ(prepare->getDungeonId(), 1);
    EXPECT_EQ(prepare->getObject(), map->getMapObjectNode(kWhisperwood));
}

// Once the equipment lesson has begun, the map's equipment button opens the party's equipment and
// the map scrolls again when it closes.
TEST_F(WorldMap, TheEquipmentButtonOpensThePartysEquipment) {
    setPlayer(300, 0, 21);
    model::_UserTutorial::clear(scene::AdventureScene::kAdventureTutorial);
    model::_UserTutorial::clear(scene::AdventureScene::kEquipmentTutorial);
    // After the lesson itself (16), whose party list cannot be closed before it is done.
    model::_UserTutorial::clear(scene::AdventureScene::kEquipmentTutorial + 1);
    scene::AdventureScene* map = enter();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getEquipmentButton(), nullptr);
    ASSERT_TRUE(map->getEquipmentButton()->isVisible());
    TestHarness::tap(map->getEquipmentButton());
    TestHarness::step();
    myui::EquipmentSelectWindow* window = nullptr;
    // The window is looked for among the direct children of the map only; one nested deeper would
    // not be found.
    for (const auto& child : map->getChildren())
        if (auto* found = platform::dyncast<myui::EquipmentSelectWindow>(child.get())) window = found;
    ASSERT_NE(window, nullptr) << "no party list on the map";
    EXPECT_FALSE(map->getScrollView()->isTouchEnabled()) << "the map scrolls under the window";
    ASSERT_NE(window->getTabWindow(), nullptr);
    ASSERT_NE(window->getTabWindow()->getCancelButton(), nullptr);
    TestHarness::tap(window->getTabWindow()->getCancelButton());
    // The scroll view takes touches again only after the window has closed, so the harness steps
    // before the check.
    TestHarness::step(2);
    EXPECT_TRUE(map->getScrollView()->isTouchEnabled());
}

TEST_F(WorldMap, ZoomStaysWithinItsLimits) {
    setPlayer(300, 0, 21);
    model::_UserTutorial::clear(scene::AdventureScene::kAdventureTutorial);
    scene::AdventureScene* map = enter();
    myui::ScrollViewCustom* view = map->getScrollView();
    const platform::Point centre = view->convertToWorldSpace(
        platform::Point(view->getViewSize().width / 2, view->getViewSize().height / 2));
    // Closing the fingers from 120 to 20 asks for far less than the minimum and spreading them
    // from 20 to 200 for far more than the maximum, so the scale must stop exactly on each limit.
    TestHarness::pinch(centre, 120, 20);
    EXPECT_FLOAT_EQ(map->getLayoutRoot()->getScale(), scene::AdventureScene::kMinScale);
    TestHarness::pinch(centre, 20, 200);
    EXPECT_FLOAT_EQ(map->getLayoutRoot()->getScale(), scene::AdventureScene::kMaxScale);
}

TEST_F(WorldMap, PositionAndZoomAreKeptAcrossACityVisitAndDroppedByTheMenu) {
    setPlayer(300, 0, 21);
    model::_UserTutorial::clear(scene::AdventureScene::kAdventureTutorial);
    scene::AdventureScene* map = enter();
    // Taken before any gesture, this is the position that a map without a stored one must show
    // again at the end.
    const platform::Point centred = map->getLayoutRoot()->getPosition();
    myui::ScrollViewCustom* view = map->getScrollView();
    const platform::Point middle = view->convertToWorldSpace(platform::Point(160, 150));
    // The pinch brings the scale below 1 and the drag shifts the layout, so neither value equals
    // its default. Without that, the comparisons after the return would also pass on a map that
    // restored nothing.
    TestHarness::pinch(middle, 120, 100);
    TestHarness::drag(middle, middle + platform::Point(40, -30));
    const platform::Point moved = map->getLayoutRoot()->getPosition();
    const float scale = map->getLayoutRoot()->getScale();
    ASSERT_NE(moved, centred);
    ASSERT_LT(scale, 1.0f);

    // Tapping a town stores its city id and also the map's position under kPosKey, which the next
    // map reads.
    tapObject(map, kArlen);
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityId"), 1);
    ASSERT_NE(model::GlobalEntity::getObject(scene::AdventureScene::kPosKey), nullptr);

    map = enter();
    EXPECT_EQ(map->getLayoutRoot()->getPosition(), moved);
    EXPECT_FLOAT_EQ(map->getLayoutRoot()->getScale(), scale);
    EXPECT_EQ(model::GlobalEntity::getObject(scene::AdventureScene::kPosKey), nullptr) << "used once";

    // The stored position was used up by the last entry, so the town is tapped again to give the
    // menu something to drop.
    tapObject(map, kArlen);
    layer::GlobalMenuLayer* menu = map->getGlobalMenu();
    ASSERT_NE(menu, nullptr);
    menu->onTapAdventure();
    map = enter();
    EXPECT_EQ(map->getLayoutRoot()->getPosition(), centred) << "the menu's Adventure starts centred";
    EXPECT_FLOAT_EQ(map->getLayoutRoot()->getScale(), 1.0f);
}

TEST_F(WorldMap, SettingOutStoresTheAdventureAndAsksForTheBoard) {
    setPlayer(300, 0, 21);
    model::_UserTutorial::clear(scene::AdventureScene::kAdventureTutorial);
    scene::AdventureScene* map = enter();
    tapObject(map, kWhisperwood);
    myui::AdventurePrepare* prepare = map->getPrepare();
    ASSERT_NE(prepare, nullptr);
    // The area is put under way and saved before the window closes; the info mark checked further
    // down depends on an adventure being in progress.
    model::_UserArea::ptr forest = model::_UserArea::get(1);
    forest->gotoAdventure();
    forest.save();
    prepare->setSelectArea(1);
    prepare->setIsGotoAdventure(true);
    // Recording starts before the window closes, so an event sent too early would be counted as
    // well.
    auto heard = testsupport::BusRecorder::listen({"GlobalMenuLayer::sceneChange()"});
    prepare->onClose();
    EXPECT_EQ(map->getPrepare(), nullptr) << "the window leaves the map";
    // The count covers the whole bus: zero means that no listener at all is left for the tap
    // event.
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(myui::TapItemBase::kTapEvent), 0u)
        << "and stops listening, so the bus lets it go";
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("dungeonId"), 1);
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("areaId"), 1);
    EXPECT_NE(model::GlobalEntity::getObject(scene::AdventureScene::kPosKey), nullptr);
    EXPECT_TRUE(map->getMapObjectNode(kWhisperwood)->getIconInfo()->isVisible()) << "an adventure is under way there";
    EXPECT_EQ(model::_UserMapObject::get(kWhisperwood)->is_info, 1);
    // The scene change must not fire inside onClose: the count is 0 right after the call and 1
    // after a single step.
    EXPECT_EQ(heard->count("GlobalMenuLayer::sceneChange()"), 0) << "queued for the next frame";
    TestHarness::step();
    EXPECT_EQ(heard->count("GlobalMenuLayer::sceneChange()"), 1);
}

}  // namespace
}  // namespace adventuretest
