// The city, world-map and my-shop tutorials on the real screens of a real start-up: each script shows its
// dialogue, locks and unlocks what it says, and every state the player meets while its messages
// show passes the UI audit at both phone frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AuditedLaunch.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/MissionInfoDialog.h"
#include "Layer/RewardDialogLayer.h"
#include "Manager/DataManager.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Transaction.h"
#include "Model/SpriteChara.h"
#include "Model/SpriteTouchObject.h"
#include "Model/GlobalEntity.h"
#include "Model/_Companion.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "Scene/AdventureScene.h"
#include "Scene/CityScene.h"
#include "Scene/MyShopScene.h"
#include "Scene/SceneChangeRequest.h"
#include "TestPaths.h"
#include "UI/AdventurePrepare.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TapItemBase.h"
#include "UiAudit.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace {

using manager::MessageBoxManager;
using platform::TestHarness;
using testsupport::UiAudit;

// Searches depth first and tests the root before its children, so the root itself can be the
// answer and the first match in child order wins. A null root gives null.
platform::Node* findKind(platform::Node* root, const std::string& kind) {
    if (!root) return nullptr;
    if (root->getKindName() == kind) return root;
    for (const auto& child : root->getChildren())
        if (platform::Node* found = findKind(child.get(), kind)) return found;
    return nullptr;
}

platform::Node* findNamed(platform::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& child : root->getChildren())
        if (platform::Node* found = findNamed(child.get(), name)) return found;
    return nullptr;
}

// Runs each tutorial against a real launch with its own save directory. The tests drive the
// screens by taps or events and follow the lesson through the key of the message group that is
// showing.
class TutorialScreensAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        // Every test is a new player: a save an earlier launch of this process opened is closed,
        // and the tutorial rows it remembered are forgotten.
        forgetPlayer();
        data_ = std::make_unique<testsupport::TempDir>("alchemy-tutorial-audit");
        ASSERT_TRUE(launch_.start(GetParam(), data_->path(), testsupport::binaryDir() / "test-output" / "scripts_audit"));
        step();
    }
    // The message box, the event manager and the script runner are shared by the process, so they
    // are emptied before the launch stops. The player's data is put aside last, when the screens
    // that use it have been shut down.
    void TearDown() override {
        MessageBoxManager::sharedManager()->clear();
        event::EventManager::sharedManager()->removeListener(util::ScriptRunner::shared());
        util::ScriptRunner::shared()->cleanup();
        launch_.stop();
        forgetPlayer();
    }
    // Needed both before and after a test: the data manager and the tutorial rows are static
    // state, and cleared steps left over from one test would keep the next one's lesson from
    // starting.
    static void forgetPlayer() {
        manager::DataManager::sharedManager()->setAsideGameData();
        model::_UserTutorial::forgetRows();
    }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }
    // Reports the failures without ending the test, so one run can show the problems of several
    // states.
    void audit(const std::string& state) {
        for (const UiAudit::Failure& f : launch_.audit().run(state))
            ADD_FAILURE() << f.screen << ": " << f.check << " " << f.node << " " << f.detail;
    }
    template <class Screen>
    Screen* go(const char* name) {
        // A refused request is recorded but does not stop the helper. The result is null when the
        // scene running after four frames is not a Screen, which is why callers assert on it
        // first.
        EXPECT_TRUE(scene::SceneChangeRequest::post(name));
        step(4);
        return platform::dyncast<Screen>(platform::Director::getInstance().getRunningScene());
    }
    // Asks the manager for the connection on each call instead of keeping it, because forgetPlayer
    // puts the game data aside between tests.
    static marrowdin::Database& player() { return manager::DataManager::sharedManager()->getGameDataConnection(); }
    // Marks earlier lessons as done in one transaction, so that a screen opened afterwards starts
    // with the lesson under test. It must therefore be called before go().
    static void clearTutorials(std::initializer_list<int> steps) {
        marrowdin::Transaction clearing(player());
        for (int n : steps) model::_UserTutorial::clear(n);
        clearing.commit();
    }
    static std::string showing() { return MessageBoxManager::sharedManager()->getGroupKey(); }
    /// Taps through the shown messages until another group shows or they end.
    static void readOn() {
        // The group is remembered before the first tap, so the loop stops as soon as the script
        // moves on, leaving the new group unread. The limit of ten taps keeps a message that never
        // advances from hanging the test; the expectations after the call then fail instead.
        const std::string group = showing();
        for (int i = 0; i < 10 && showing() == group && !MessageBoxManager::sharedManager()->isEnded(); ++i) {
            MessageBoxManager::sharedManager()->nextMessageCallback();
            step();
        }
    }

    std::unique_ptr<testsupport::TempDir> data_;
    testsupport::AuditedLaunch launch_;
};

// No step is cleared beforehand, so the city script starts by itself on a new save. Reading the
// two message groups to their end must record step 7 and unlock scrolling again.
TEST_P(TutorialScreensAudit, TheFirstCityWalkTalksThenLetsThePlayerGo) {
    auto* city = go<scene::CityScene>("city");
    ASSERT_NE(city, nullptr);
    ASSERT_TRUE(util::ScriptRunner::shared()->isRunning()) << util::ScriptRunner::shared()->getLastError();
    EXPECT_EQ(showing(), "tutorial.city");
    EXPECT_FALSE(city->getScrollView()->isTouchEnabled());
    // Rina's messages block touches while she talks: only the message box takes a tap.
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getModal());
    audit("city: first walk, Rina names the town");
    readOn();
    EXPECT_EQ(showing(), "tutorial.city_shop_point");
    audit("city: first walk, Rina points at the shop");
    readOn();
    step(2);
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty());
    EXPECT_TRUE(model::_UserTutorial::isClear(7));
    EXPECT_TRUE(city->getScrollView()->isTouchEnabled());
    audit("city: after the first walk");
    // The shop the walk pointed at answers a tap: it is chosen for the city shop screen.
    auto* shop = platform::dyncast<model::SpriteTouchObject>(city->getObjectsLayer()->getChildByTag(1));
    ASSERT_NE(shop, nullptr);
    // Removed first, so that the value 1 read after the tap must have been set since, and not left
    // by an earlier screen.
    model::GlobalEntity::removeObject("cityShopId");
    TestHarness::tap(shop->getButton());
    step(2);
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityShopId"), 1);
}

// Follows one mission from the giver through offer, acceptance, delivery and reward. The steps
// cleared here run up to 13; the mission itself must record 14, and reading the closing messages
// must record 15.
TEST_P(TutorialScreensAudit, TheFirstMissionIsGuidedToTheEndOfTheMainTutorial) {
    clearTutorials({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    {
        marrowdin::Transaction giving(player());
        // Gives the player two pieces of item 3, with qualities 20 and 30, for the delivery to
        // choose from. They must be committed before the city opens.
        for (int quality : {20, 30}) model::_UserItem::addItem(3, quality);
        model::_UserItemCollection::addIgnore(3);
        giving.commit();
    }
    auto* city = go<scene::CityScene>("city");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(showing(), "tutorial.city_mission");
    EXPECT_FALSE(MessageBoxManager::sharedManager()->getModal()) << "the giver must stay tappable";
    audit("city: first mission, Rina points at the giver");

    auto* giver = platform::dyncast<model::SpriteChara>(
        city->getObjectsLayer()->getChildByTag(scene::CityScene::kGiverTagBase + 28));
    ASSERT_NE(giver, nullptr);
    // Sends the tap event with the giver as its object instead of touching the node, so this step
    // does not depend on where the giver stands in the scrolled city.
    event::EventManager::sharedManager()->sendEvent(event::Event::make(model::SpriteChara::kTapEvent, giver));
    step();
    // The giver's own story first, then the offer.
    for (int i = 0; i < 6 && !city->getMissionDialog(); ++i) readOn();
    // The loop above gives up after six message groups, so this assert catches a story that never
    // leads to the offer.
    ASSERT_NE(city->getMissionDialog(), nullptr);
    EXPECT_EQ(showing(), "tutorial.mission_offer");
    audit("city: first mission, the offer with Rina's advice");
    TestHarness::tap(city->getMissionDialog()->getOkButton());
    step(2);
    EXPECT_EQ(showing(), "tutorial.mission_accepted");

    // The same event as before now has another result: the mission has been accepted, so the
    // dialog that opens is the delivery.
    event::EventManager::sharedManager()->sendEvent(event::Event::make(model::SpriteChara::kTapEvent, giver));
    step();
    // Fetched again because the dialog that showed the offer is not the one to use for the
    // delivery.
    layer::MissionInfoDialog* delivery = city->getMissionDialog();
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(showing(), "tutorial.mission_deliver");
    audit("city: first mission, the delivery with Rina's advice");
    // For each order, the tap event of its item comes first, then its window chooses pieces by
    // itself and finishes. The OK button is tapped only after the loop, when each order has had
    // its choice.
    for (const auto& [orderId, window] : delivery->getOrderWindows()) {
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make(myui::TapItemBase::kTapEvent, delivery->getOrderItems().at(orderId).get()));
        window->autoSelectLow();
        window->onFinish();
    }
    step();
    EXPECT_EQ(showing(), "tutorial.mission_enough");
    audit("city: first mission, everything chosen");
    TestHarness::tap(delivery->getOkButton());
    step(60);
    // Called directly in place of a tap. The reward dialog is looked up only after this, and
    // closing that dialog is what brings the closing messages.
    delivery->onTapClear();
    step(2);
    // The reward dialog is found by its kind name anywhere below the city.
    auto* rewards = platform::dyncast<layer::RewardDialogLayer>(findKind(city, "RewardDialogLayer"));
    ASSERT_NE(rewards, nullptr);
    rewards->onClose();
    step(2);
    EXPECT_TRUE(model::_UserTutorial::isClear(14));
    EXPECT_EQ(showing(), "tutorial.mission_done");
    audit("city: first mission done, Rina heads for the workshop");
    readOn();
    step(2);
    EXPECT_TRUE(model::_UserTutorial::isClear(15)) << "the equipment lesson comes next";
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty());
    platform::ControlButton* workshop = city->getGlobalMenu()->getAlchemy();
    const platform::Size size = workshop->getContentSize();
    // Half the content size is the button's centre in its own space: for a 100 by 80 button that
    // is (50, 40), which is then turned into world coordinates.
    const platform::Point centre = workshop->convertToWorldSpace(platform::Point(size.width / 2, size.height / 2));
    bool highlighted = false;
    // The highlight is recognised by position alone: a direct child of the city that sits exactly
    // on the button's centre. Child positions are in the city's own space, so the comparison with
    // a world point holds only while the city is neither moved nor scaled. The comparison has no
    // tolerance.
    for (const auto& child : city->getChildren())
        highlighted = highlighted || (child->getPosition().x == centre.x && child->getPosition().y == centre.y);
    EXPECT_TRUE(highlighted) << "the menu's workshop button is highlighted";
    EXPECT_EQ(platform::dyncast<scene::CityScene>(platform::Director::getInstance().getRunningScene()), city);
    // The highlight has to outlast the script that asked for it, as nothing is running any more
    // when it is checked.
    EXPECT_FALSE(util::ScriptRunner::shared()->isRunning());
    audit("city: the workshop button highlighted");
}

// Walks through the preparation window in the order the lesson teaches: dungeon, area, companion,
// finish, confirm. After each choice the message group must have changed, which shows that the
// script follows the player's taps.
TEST_P(TutorialScreensAudit, TheFirstSettingOutIsGuidedFromTheMapToTheBoard) {
    clearTutorials({1, 2, 4, 5, 6, 7, 8});
    {
        marrowdin::Transaction hiring(player());
        // The companion is hired only if the new save does not already hold it, so the test does
        // not depend on what a fresh player starts with.
        if (!model::_UserCompanion::get(1)) {
            ASSERT_TRUE(model::_UserCompanion::add(model::_Companion::findOne(1), 1));
        }
        hiring.commit();
    }
    auto* map = go<scene::AdventureScene>("adventure");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(util::ScriptRunner::shared()->isRunning()) << util::ScriptRunner::shared()->getLastError();
    EXPECT_EQ(showing(), "tutorial.adventure");
    audit("world map: first visit, Bram points at Whisperwood");

    // Checked before the next line reaches through the node to its button.
    ASSERT_NE(map->getMapObjectNode(scene::AdventureScene::kFirstDungeonTag), nullptr);
    TestHarness::tap(map->getMapObjectNode(scene::AdventureScene::kFirstDungeonTag)->getButton());
    step(2);
    myui::AdventurePrepare* window = map->getPrepare();
    ASSERT_NE(window, nullptr) << "the dungeon could not be tapped under the tutorial";
    EXPECT_EQ(showing(), "tutorial.adventure_prepare");
    audit("preparation: Bram asks for the first area");

    // Kept as a copy of the map, because the first entry under key 1 is tapped here and its id is
    // compared with "areaId" at the very end, after the player has set out.
    const myui::TabWindow::ItemMap areas = window->getAreaWindow()->getItems();
    ASSERT_FALSE(areas.at(1).empty());
    TestHarness::tap(areas.at(1).front()->getButton());
    step(2);
    // Choosing the area must open the companion window; its items are tapped next.
    ASSERT_TRUE(window->getCompanionWindow()->isVisible());
    EXPECT_EQ(showing(), "tutorial.adventure_companion");
    audit("preparation: Bram asks to come along");
    const auto& companions = window->getCompanionItems();
    ASSERT_FALSE(companions.empty());
    TestHarness::tap(companions.begin()->second->getButton());
    step(2);
    EXPECT_EQ(showing(), "tutorial.adventure_finish");
    TestHarness::tap(window->getCompanionWindow()->getFinishButton());
    step(2);
    ASSERT_NE(window->getInfoDialog(), nullptr);
    EXPECT_EQ(showing(), "tutorial.adventure_confirm");
    audit("preparation: the confirmation with Bram's advice");
    TestHarness::tap(window->getInfoDialog()->getOkButton());
    step(2);
    // Step 9 is the lesson under test. It must be recorded by the confirming tap, with no message
    // left on the screen.
    EXPECT_TRUE(model::_UserTutorial::isClear(9));
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty());
    EXPECT_FALSE(util::ScriptRunner::shared()->isRunning());
    // The player set out: the board is asked for with the chosen dungeon and area.
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("dungeonId"), 1);
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("areaId"), areas.at(1).front()->getId());
}

// Only step 1 is cleared, so the welcome shows first. Reading it through records step 2 and goes
// straight on to the display lesson without leaving the shop.
TEST_P(TutorialScreensAudit, TheShopIntroLeadsToTheDisplayLessonAndItsWindow) {
    clearTutorials({1});
    auto* shop = go<scene::MyShopScene>("myshop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(showing(), "tutorial.myshop");
    audit("my shop: first visit, Rina's welcome");
    readOn();
    step(2);
    EXPECT_TRUE(model::_UserTutorial::isClear(2)) << "the welcome is done";
    EXPECT_EQ(showing(), "tutorial.myshop_item_set");
    // Only the display button works while the lesson asks for it.
    for (platform::ControlButton* other : {shop->getAddStockButton(), shop->getSellInfoButton(),
                                           shop->getLevelupButton(), shop->getSetupShopButton(), shop->getCallButton()})
        EXPECT_FALSE(other->isEnabled());
    // The counterpart of the loop above: if this button were locked as well, the player could not
    // get out of the lesson.
    EXPECT_TRUE(shop->getSetupItemButton()->isEnabled());
    audit("my shop: the display lesson");
    TestHarness::tap(shop->getSetupItemButton());
    step(2);
    ASSERT_NE(shop->getTabWindow(), nullptr);
    EXPECT_EQ(showing(), "tutorial.myshop_item_set_2");
    // Opening the display window must release the five buttons that were locked a moment ago.
    for (platform::ControlButton* other : {shop->getAddStockButton(), shop->getSellInfoButton(),
                                           shop->getLevelupButton(), shop->getSetupShopButton(), shop->getCallButton()})
        EXPECT_TRUE(other->isEnabled());
    audit("my shop: the display window with Rina's advice");
}

TEST_P(TutorialScreensAudit, AMissingOrBrokenCityScriptLeavesTheCityUsable) {
    // With step 7 done, the first walk does not start and hold the city while the failing scripts
    // run.
    clearTutorials({7});
    auto* city = go<scene::CityScene>("city");
    ASSERT_NE(city, nullptr);
    // A closing script named by game data that has no row: logged, and nothing else happens.
    event::EventManager::sharedManager()->sendEventQueue(
        event::Event::make(scene::CityScene::kScriptRunEvent, std::string("no_such_script")));
    // The event above was queued, not sent at once, so frames must pass before the runner's error
    // can be read.
    step(2);
    // Looks for the script's name inside the message, so the rest of the wording may change.
    EXPECT_NE(util::ScriptRunner::shared()->getLastError().find("no script \"no_such_script\""), std::string::npos);
    // The error of the missing script is checked before this loop, since these runs use the same
    // runner and can replace its last error.
    for (const char* text : {"function main() while true do end end", "function main() notThere() end",
                             "function main() error('broken') end", "function main("})
        util::ScriptRunner::shared()->runText("broken", text);
    step(2);
    EXPECT_EQ(platform::dyncast<scene::CityScene>(platform::Director::getInstance().getRunningScene()), city);
    audit("city: after a missing and broken scripts");
    auto* shop = platform::dyncast<model::SpriteTouchObject>(city->getObjectsLayer()->getChildByTag(1));
    ASSERT_NE(shop, nullptr);
    // Cleared so that the final check measures this tap and not an older value.
    model::GlobalEntity::removeObject("cityShopId");
    TestHarness::tap(shop->getButton());
    step(2);
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityShopId"), 1) << "the city still answers a tap";
}

// Both frames share the width of 640 and differ in height, so a layout that fits the taller one
// can still fail at 960.
INSTANTIATE_TEST_SUITE_P(Frames, TutorialScreensAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)));

}  // namespace
