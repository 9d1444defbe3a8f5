/*
 * Tests the city screen by sending the events its buttons send, then reading the scene's nodes,
 * the player's rows and what recorders heard on the bus. Mission tests follow one path: tap the
 * giver, read the story, accept, tap again, choose pieces, stamp, close the rewards and read the
 * closing message. A sent event acts at once, while queued events and the stamp's animation need
 * frames, so the frame calls between steps are part of the tests. Recorders must be listening
 * before the step that sends their event. Node pointers belong to the running scene and are not
 * used after the next enterCity.
 */
#include <string>
#include <vector>

#include "CityFixture.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/MissionInfoDialog.h"
#include "Layer/RewardDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Manager/MessageBoxManager.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteChara.h"
#include "Model/SpriteTouchObject.h"
#include "Model/_User.h"
#include "Model/_UserMission.h"
#include "Model/_UserTutorial.h"
#include "Scene/CityScene.h"
#include "Scene/SceneChanger.h"
#include "UI/MessageBox.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"

namespace citytest {
namespace {

using manager::MessageBoxManager;
using Recorder = testsupport::BusRecorder;

// Searches depth first and tests the root itself before its children, so with several matches the
// first in child order wins. Null for a null root or no match, which lets callers cast the result
// and assert once.
platform::Node* findKind(platform::Node* root, const char* kind) {
    if (!root) return nullptr;
    if (std::string(root->getKindName()) == kind) return root;
    for (const auto& child : root->getChildren())
        if (platform::Node* found = findKind(child.get(), kind)) return found;
    return nullptr;
}

// Reads the newest box. An empty string means that no box is open, so a comparison fails cleanly
// instead of reaching into an empty list.
std::string firstLine() {
    const auto& boxes = MessageBoxManager::sharedManager()->getBoxes();
    return boxes.empty() ? std::string() : boxes.back()->getMessage1()->getString();
}

void readToTheEnd() {
    // Both stops are needed: the screen may clear the boxes when a message ends, and a box may
    // also stay open with its text finished. The limit of ten keeps a message that never ends from
    // hanging the test.
    for (int i = 0; i < 10 && !MessageBoxManager::sharedManager()->getBoxes().empty() &&
                    !MessageBoxManager::sharedManager()->isEnded();
         ++i)
        MessageBoxManager::sharedManager()->nextMessageCallback();
}

class CitySceneTest : public CityTest {};

TEST_F(CitySceneTest, TheInitialViewIsClampedSoTheMapCoversTheView) {
    struct Case {
        platform::Size map;
        float posX, posY;
        platform::Point offset;
    };
    const platform::Size view(320, 432);
    // The offset puts the position at the view's centre and is then held between view minus map
    // and 0. First case: 160 - 240 = -80 and 216 - 320 = -104, both in range. Second: 160 - 550 =
    // -390 is held at 320 - 560 = -240, and 216 - 20 = 196 at 0. Third: 160 becomes 0, and 216 -
    // 720 = -504 becomes 432 - 720 = -288. In the last case map and view are equal, so only 0 is
    // left.
    const std::vector<Case> cases = {
        {{480, 640}, 240, 320, {-80, -104}},
        {{560, 720}, 550, 20, {-240, 0}},
        {{560, 720}, 0, 720, {0, -288}},
        {{320, 432}, 10, 10, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene::CityScene::initialOffset(view, c.map, c.posX, c.posY), c.offset) << c.posX << "," << c.posY;
}

TEST_F(CitySceneTest, EnteringPlacesTheObjectsAndSelectsTheHomeCityOnlyAtHome) {
    // Set up before enterCity, because both events are sent while the city is entered.
    auto recorder = Recorder::listen({"bgm_start", scene::CityScene::kScriptStartEvent});
    scene::CityScene* home = enterCity(1);
    ASSERT_NE(home->getObjectsLayer(), nullptr);
    EXPECT_EQ(home->getGlobalMenu()->getSelectIndex(), layer::IndexCity);
    platform::Node* objects = home->getObjectsLayer();
    EXPECT_NE(platform::dyncast<model::SpriteTouchObject>(objects->getChildByTag(1)), nullptr) << "the shop";
    EXPECT_NE(platform::dyncast<model::SpriteTouchObject>(objects->getChildByTag(2)), nullptr) << "the gate";
    auto* bram = platform::dyncast<model::SpriteChara>(objects->getChildByTag(3));
    ASSERT_NE(bram, nullptr);
    EXPECT_TRUE(bram->getCanMove());
    EXPECT_EQ(objects->getChildByTag(4), nullptr) << "a locked object without a player row stays hidden";
    // The shop, the gate and Bram. Object 4 is locked and object 5 belongs to city 3, so neither
    // gets a row.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_city_object WHERE is_new = 1;"), 3);
    for (int mission : {5, 7, 28}) EXPECT_NE(giver(home, mission), nullptr) << mission;
    // Mission 8 waits for missions 5 and 7, and mission 9 for an hour to pass on a clock that
    // stands still.
    for (int mission : {8, 9}) EXPECT_EQ(giver(home, mission), nullptr) << mission;
    EXPECT_TRUE(giver(home, 5)->isMission());
    EXPECT_EQ(recorder->count("bgm_start"), 1);
    EXPECT_EQ(recorder->count(scene::CityScene::kScriptStartEvent), 1) << "the first walk's tutorial";

    scene::CityScene* corvel = enterCity(3);
    EXPECT_EQ(corvel->getGlobalMenu()->getSelectIndex(), static_cast<layer::SelectIndex>(0));
    // Corvel's row has the map size and position of the second clamping case above.
    EXPECT_EQ(corvel->getScrollView()->getContentOffset(), platform::Point(-240, 0));
}

TEST_F(CitySceneTest, GatesStoreTheCityAndShopsTheShopBeforeTheSceneChange) {
    scene::CityScene* home = enterCity(1);
    auto recorder = Recorder::listen({scene::SceneChanger::kSceneChangeKey});
    struct Case {
        int tag;
        const char* key;
        int value;
        layer::SelectIndex index;
    };
    for (const Case& c : std::vector<Case>{{2, "cityId", 3, layer::IndexCity}, {1, "cityShopId", 1, layer::IndexCityShop}}) {
        // Drops what the previous case sent, so the count of one below is for this tap alone.
        recorder->heard.clear();
        auto* object = platform::dyncast<model::SpriteTouchObject>(home->getObjectsLayer()->getChildByTag(c.tag));
        ASSERT_NE(object, nullptr);
        event::EventManager::sharedManager()->sendEvent(event::Event::make(model::SpriteTouchObject::kTapEvent, object));
        // The next scene reads its id from this store, so the value has to be there by the time
        // the scene change is heard.
        EXPECT_EQ(model::GlobalEntity::getIntegerObject(c.key), c.value);
        ASSERT_EQ(recorder->heard.size(), 1u);
        auto* index = platform::dyncast<layer::SelectIndexObject>(recorder->heard[0].object);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->getIndex(), c.index);
    }
    // The gate's scene change rebuilds the screen for city 3.
    model::GlobalEntity::setIntegerObject(3, "cityId");
    // The city is taken from the store during create, so the scene can be asked for it without
    // being run.
    scene::CityScene* next = scene::CityScene::create();
    EXPECT_EQ(next->getCityId(), 3);
}

// Bram is a plain city object with no mission, so his tap leads straight to the text 'town.bram'.
// He must stand still only while he talks, so his movement is checked before and after the
// reading.
TEST_F(CitySceneTest, ATownspersonTalksAndStandsStillUntilTheEnd) {
    scene::CityScene* home = enterCity(1);
    auto* bram = platform::dyncast<model::SpriteChara>(home->getObjectsLayer()->getChildByTag(3));
    tapChara(bram);
    EXPECT_EQ(firstLine(), "Morning, Rina!");
    EXPECT_FALSE(bram->getCanMove());
    EXPECT_NE(MessageBoxManager::sharedManager()->getBackdrop(), nullptr) << "modal";
    readToTheEnd();
    EXPECT_TRUE(bram->getCanMove());
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty()) << "the screen clears the boxes";
}

// Keeps the script names as text: the bus payloads are gone after the frame.
struct ScriptStarts : platform::Ref, event::IEventListener {
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override {
        // A payload that is not a string is passed over, so names holds just the scripts that were
        // started by name.
        if (auto* name = platform::dyncast<platform::String>(event->getObject())) names.push_back(name->str());
    }
    std::vector<std::string> names;
};

TEST_F(CitySceneTest, TheFirstWalkHoldsTheMapWhileItsScriptRunsAndClearsItsStepAtTheEnd) {
    auto runner = platform::makeRef<ScriptStarts>();
    // No script runner is present in the test. This listener notes what would be run, and the test
    // itself sends the finish event in the runner's place.
    event::EventManager::sharedManager()->addListener(scene::CityScene::kScriptStartEvent, runner.get());
    scene::CityScene* home = enterCity(1);
    EXPECT_EQ(runner->names, std::vector<std::string>{"city_tutorial_one"});
    EXPECT_FALSE(home->getScrollView()->isTouchEnabled());
    // The end of the script is what marks step 7 as done and gives the map its touches back; until
    // then the scroll view stays off.
    event::EventManager::sharedManager()->sendEvent(event::Event::make(scene::CityScene::kScriptFinishEvent));
    EXPECT_TRUE(model::_UserTutorial::isClear(7));
    EXPECT_TRUE(home->getScrollView()->isTouchEnabled());

    // A closing script is started the same way, from the queue.
    runner->names.clear();
    // Queued and not sent, so nothing may have started before the next frame hands it out. The
    // empty list checked before the frame proves that.
    event::EventManager::sharedManager()->sendEventQueue(
        event::Event::make(scene::CityScene::kScriptRunEvent, std::string("s5")));
    EXPECT_TRUE(runner->names.empty());
    frame();
    EXPECT_EQ(runner->names, std::vector<std::string>{"s5"});
    // With the first walk done, nothing starts on entering.
    runner->names.clear();
    // A new scene reads the step from the player's data, so this also shows that the finished walk
    // was stored and not just remembered by the first screen.
    scene::CityScene* again = enterCity(1);
    EXPECT_TRUE(runner->names.empty());
    EXPECT_TRUE(again->getScrollView()->isTouchEnabled());
}

TEST_F(CitySceneTest, ALockedCityShowsOnlyTheNoticeWhoseOkOpensTheReviewPage) {
    scene::CityScene* locked = enterCity(4);
    // City 4 has lock 1 in the master rows. The map is not built at all, but the global menu is,
    // so the player can still go elsewhere.
    EXPECT_EQ(locked->getScrollView(), nullptr);
    ASSERT_NE(locked->getGlobalMenu(), nullptr);
    auto* notice = platform::dyncast<layer::InfoDialogLayer>(findKind(locked, "InfoDialogLayer"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getType(), scene::CityScene::kLockedDialogType);
    EXPECT_EQ(notice->getTitle()->getString(), "Coming soon");
    const std::string url = scene::CityScene::reviewUrl();
    // A search with rfind from position 0 can match only at the start, so this tests how the
    // address begins.
    EXPECT_TRUE(url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) << url;
    EXPECT_NE(url.find("review/alchemy"), std::string::npos);
    notice->onOk();
    EXPECT_EQ(findKind(locked, "InfoDialogLayer"), nullptr);
}

TEST_F(CitySceneTest, AMissionIsAcceptedDeliveredAndPaidOnce) {
    auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent, scene::CityScene::kScriptRunEvent});
    scene::CityScene* home = enterCity(1);
    model::SpriteChara* hideGiver = giver(home, 5);
    tapChara(hideGiver);
    EXPECT_EQ(firstLine(), "I need hides.") << "the story comes first";
    // The dialog must wait until the story has been read, which is why readToTheEnd comes before
    // the first use of it.
    EXPECT_EQ(home->getMissionDialog(), nullptr);
    readToTheEnd();
    layer::MissionInfoDialog* offer = home->getMissionDialog();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->getStatus()->isVisible());
    // This mark keeps the story from being told at the next tap, as the delivery below checks.
    EXPECT_EQ(rowCount("SELECT show_message_before FROM user_mission WHERE mission_id = 5;"), 1);
    offer->onOk();
    EXPECT_EQ(rowCount("SELECT received FROM user_mission WHERE mission_id = 5;"), 1);

    // Three hides below the quality: nothing to deliver.
    give(12, {30, 30, 30});
    // Order 1 wants two hides of quality 40 or better. Pieces of quality 30 are not counted, so
    // three of them still read as "Have 0".
    layer::MissionInfoDialog* short1 = openDelivery(home, 5);
    ASSERT_NE(short1, nullptr);
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty()) << "the story is told once";
    EXPECT_TRUE(short1->isAccepted());
    // Entries are keyed by the id of the mission_order row and not by their place in the list.
    myui::TapItem* entry = short1->getOrderItems().at(1).get();
    EXPECT_EQ(entry->getAnyTextLabel()->getString(), "Have 0");
    EXPECT_EQ(entry->getAnyText2Label()->getString(), "Short");
    EXPECT_FALSE(short1->getOkButton()->isEnabled());
    // The open dialog has counted the old stock, so it is closed and given a frame before more
    // hides are added and a new one is opened.
    short1->onCancel();
    frame();

    // Five hides now, at 30, 30, 30, 40 and 60. Just the last two fit the order, so the automatic
    // choice has to take both.
    give(12, {40, 60});
    layer::MissionInfoDialog* dialog = openDelivery(home, 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getStatus()->getString(), "In progress");
    EXPECT_FALSE(dialog->getOkButton()->isEnabled()) << "nothing chosen yet";
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(myui::TapItemBase::kTapEvent, dialog->getOrderItems().at(1).get()));
    myui::SameItemSelectWindow* window = dialog->getOpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialog->getTouchGuard()->isVisible());
    // A lower priority number gets a touch earlier.
    EXPECT_LT(window->getTouchPriority(), dialog->getTouchPriority()) << "the window is asked before the dialog";
    window->autoSelectLow();
    window->onFinish();
    frame();
    EXPECT_EQ(dialog->getOpenWindow(), nullptr);
    EXPECT_TRUE(dialog->getOkButton()->isEnabled());
    // Starts the stamp and stores nothing yet. The tap right after it comes too early and must be
    // ignored; only a tap after the 60 frames delivers.
    dialog->onOk();
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_mission WHERE clear_count > 0;"), 0) << "the stamp plays first";
    dialog->onTapClear();
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_mission WHERE clear_count > 0;"), 0) << "not before it is done";
    frame(60);
    EXPECT_TRUE(dialog->isClearAnimationDone());
    // Read just before the tap that pays, so the difference is the reward alone: 100 once, and not
    // 200 after the second tap.
    const int money = model::_User::get()->money;
    // Held here: the answer closes the dialog, and a second tap on the stamp must change nothing.
    const platform::RefPtr<layer::MissionInfoDialog> keep(dialog);
    dialog->onTapClear();
    dialog->onTapClear();
    EXPECT_EQ(rowCount("SELECT clear_count FROM user_mission WHERE mission_id = 5;"), 1);
    // Two of the five hides were delivered and the three of quality 30 stay.
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE item_id = 12;"), 3) << "the two good hides went";
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE item_id = 12 AND quality >= 40;"), 0);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE item_id = 20;"), 1);
    EXPECT_EQ(model::_User::get()->money, money + 100);
    EXPECT_TRUE(hideGiver->getMissionClear());

    // The reward windows close one by one; then the closing message and its script.
    auto* rewards = platform::dyncast<layer::RewardDialogLayer>(findKind(home, "RewardDialogLayer"));
    ASSERT_NE(rewards, nullptr);
    while (rewards->isNext()) rewards->showRewardData();
    rewards->onClose();
    // Closing the rewards is what leads on to the closing message, and that takes frames to
    // arrive. The script in turn follows only after the message has been read.
    frame(2);
    EXPECT_EQ(firstLine(), "Thank you!");
    readToTheEnd();
    frame(2);
    ASSERT_EQ(recorder->count(scene::CityScene::kScriptRunEvent), 1);
    EXPECT_EQ(rowCount("SELECT show_message_after FROM user_mission WHERE mission_id = 5;"), 1);

    // The giver now only talks; on the next visit a cleared mission is not placed.
    tapChara(hideGiver);
    // The giver stays in the running scene after the delivery and repeats the closing text without
    // a dialog. Mission 5 is not a loop, so a new visit leaves the giver out.
    EXPECT_EQ(firstLine(), "Thank you!");
    EXPECT_EQ(home->getMissionDialog(), nullptr);
    scene::CityScene* again = enterCity(1);
    EXPECT_EQ(giver(again, 5), nullptr);
}

TEST_F(CitySceneTest, WithoutAReceivableRewardTheClosingStepsStillRun) {
    // The mission's one reward is the release of object 4. With a row for that object already
    // there, nothing is left to receive and no reward window opens.
    runSql("INSERT INTO user_city_object (city_object_id, user_id, is_new, is_info, is_close) VALUES (4, 1, 0, 0, 0);");
    give(3, {10});
    scene::CityScene* brookvale = enterCity(2);
    accept(brookvale, 12);
    layer::MissionInfoDialog* dialog = openDelivery(brookvale, 12);
    ASSERT_NE(dialog, nullptr);
    chooseAndDeliver(dialog);
    frame();
    EXPECT_EQ(findKind(brookvale, "RewardDialogLayer"), nullptr);
    EXPECT_EQ(rowCount("SELECT clear_count FROM user_mission WHERE mission_id = 12;"), 1);
    // No window is closed here to set off the closing steps, so they must follow from the delivery
    // itself.
    EXPECT_EQ(firstLine(), "The garden is open.");
}

TEST_F(CitySceneTest, ALoopMissionIsOfferedAgainAfterItsRewards) {
    // One Clear Water for each round, since the order takes one piece.
    give(3, {10, 20});
    scene::CityScene* brookvale = enterCity(2);
    model::SpriteChara* daily = giver(brookvale, 10);
    // The scene and the giver stay the same in both rounds, so the second offer comes from the
    // running screen and not from a rebuild. The clear count has to go from 1 to 2, which shows
    // that the same row is counted up.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        accept(brookvale, 10);
        layer::MissionInfoDialog* dialog = openDelivery(brookvale, 10);
        ASSERT_NE(dialog, nullptr);
        chooseAndDeliver(dialog);
        auto* rewards = platform::dyncast<layer::RewardDialogLayer>(findKind(brookvale, "RewardDialogLayer"));
        ASSERT_NE(rewards, nullptr);
        rewards->onClose();
        frame(2);
        // The closing message is read to the end before the next round taps the giver again.
        readToTheEnd();
        EXPECT_EQ(rowCount("SELECT clear_count FROM user_mission WHERE mission_id = 10;"), round);
        EXPECT_TRUE(daily->isMission()) << "offered again";
    }
    EXPECT_NE(giver(enterCity(2), 10), nullptr) << "a loop mission is placed again";
}

TEST_F(CitySceneTest, FourOrdersListThreeAndTwoOrdersOfOneItemNeverShareAPiece) {
    give(3, {10});
    clearTutorial(9);
    // Meets order 10, which is the fourth and is not listed in the dialog, with a piece of quality
    // 5 as that order sets no lowest quality.
    give(12, {5});
    scene::CityScene* brookvale = enterCity(2);
    accept(brookvale, 11);
    layer::MissionInfoDialog* dialog = openDelivery(brookvale, 11);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getOrderItems().size(), 3u);
    // The list shows orders 7, 8 and 9. Order 9 is a tutorial order with nothing to choose, so
    // windows exist for 7 and 8 alone.
    EXPECT_EQ(dialog->getOrderWindows().size(), 2u) << "only listed item orders get a window";
    // This check looks at each order on its own, so one piece satisfies both. The windows are
    // stricter: a piece chosen in one is not offered in the other, and the button follows the
    // windows.
    EXPECT_TRUE(model::_Mission::findOne(11)->isCleared()) << "one Clear Water counts for both orders";
    auto first = dialog->getOrderWindows().at(7);
    auto second = dialog->getOrderWindows().at(8);
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(myui::TapItemBase::kTapEvent, dialog->getOrderItems().at(7).get()));
    first->autoSelectLow();
    first->onFinish();
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(myui::TapItemBase::kTapEvent, dialog->getOrderItems().at(8).get()));
    ASSERT_EQ(dialog->getOpenWindow(), second.get());
    // The single Clear Water was taken in the first window, so the choice here stays empty, the
    // order stays short and one id is selected in all.
    second->autoSelectLow();
    EXPECT_FALSE(second->isEnough()) << "the only piece is taken by the other order";
    second->onFinish();
    EXPECT_FALSE(dialog->getOkButton()->isEnabled());
    EXPECT_EQ(dialog->getSelectedUserItemId().size(), 1u);
}

TEST_F(CitySceneTest, TheTutorialMissionPostsItsHooks) {
    clearTutorial(13);
    // Step 7 is the first walk; with it done, no script starts on entering and the map is not
    // held.
    clearTutorial(7);
    // Order 5 takes two pieces, so both are used up.
    give(3, {10, 20});
    struct HookRecorder : platform::Ref, event::IEventListener {
        platform::Ref* ccObject() override { return this; }
        void onEvent(event::Event* event) override {
            // Collects the numbers in the order they are sent; a payload that is no integer is
            // skipped.
            if (auto* n = platform::dyncast<platform::Integer>(event->getObject())) hooks.push_back(n->getValue());
        }
        std::vector<int> hooks;
    };
    auto recorder = platform::makeRef<HookRecorder>();
    event::EventManager::sharedManager()->addListener(layer::MissionInfoDialog::kScriptHookEvent, recorder.get());
    scene::CityScene* home = enterCity(1);
    accept(home, 28);
    layer::MissionInfoDialog* dialog = openDelivery(home, 28);
    ASSERT_NE(dialog, nullptr);
    chooseAndDeliver(dialog);
    auto* rewards = platform::dyncast<layer::RewardDialogLayer>(findKind(home, "RewardDialogLayer"));
    ASSERT_NE(rewards, nullptr);
    rewards->onClose();
    frame(2);
    // Compares the whole list, so a hook that is missing, doubled or out of turn fails. It is
    // checked after the rewards are closed because the sequence runs through the entire mission,
    // from the offer to the end.
    EXPECT_EQ(recorder->hooks, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(model::_UserTutorial::isClear(14));
    EXPECT_TRUE(MessageBoxManager::sharedManager()->getBoxes().empty()) << "mission 28 has no closing message";
}

}  // namespace
}  // namespace citytest
