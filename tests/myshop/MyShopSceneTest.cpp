/*
 * Drives the shop screen with simulated taps and compares what it shows with the rows in the
 * database. Each test prepares tutorials, items and totals first and then calls enter(), because
 * the screen picks its lesson, background and button states on entry. Taps are followed by a frame
 * step so that windows and dialogs can open or close before they are inspected. Tutorial scripts
 * are not played: a hook writes their names down, and a listener records the events the screen
 * sends. Windows and dialogs are fetched again after each step that may have replaced them.
 */
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "Layer/Badge.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Model/MyShopSales.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserShopInfo.h"
#include "Model/_UserShopItem.h"
#include "Model/_UserShopItemCategory.h"
#include "Model/_UserTutorial.h"
#include "Scene/MyShopScene.h"
#include "Scene/SceneChanger.h"
#include "ShopFixture.h"
#include "UI/ItemSelectPanel.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace myshop {
namespace {

using platform::TestHarness;
using scene::MyShopScene;

constexpr int kGlassVial = 30;

/// Writes down the keys it hears and the shop index of scene changes.
class Listener : public platform::Ref, public event::IEventListener {
public:
    // The manager is given the address of a local object, so each test that listens calls
    // removeListener before it returns.
    void listen(const char* key) { event::EventManager::sharedManager()->addListener(key, this); }
    platform::Ref* ccObject() override { return this; }
    // Sorts events by what they carry: a number is kept as a tutorial hook, a select index becomes
    // the scene asked for, and with other contents only the key is noted.
    void onEvent(event::Event* event) override {
        keys.push_back(event->getKey());
        if (auto* number = platform::dyncast<platform::Integer>(event->getObject())) hooks.push_back(number->getValue());
        if (auto* index = platform::dyncast<layer::SelectIndexObject>(event->getObject()))
            sceneIndex = static_cast<int>(index->getIndex());
    }
    int count(const std::string& key) const {
        int n = 0;
        for (const auto& k : keys) n += k == key ? 1 : 0;
        return n;
    }
    std::vector<std::string> keys;
    std::vector<int> hooks;
    // Stays -1 until a scene change is heard, so a missing event cannot pass for a real index.
    int sceneIndex = -1;
};

class ShopScreen : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        MyShopScene::Hooks hooks;
        // The hook captures this test object and outlives the screen, since it belongs to the
        // class and not to one scene. TearDown therefore has to clear it before the object goes
        // away.
        hooks.runScript = [this](const std::string& name) { scripts_.push_back(name); };
        MyShopScene::setHooks(hooks);
    }
    void TearDown() override {
        MyShopScene::setHooks({});
        // The screen belongs to the director, and this is only a plain pointer to it, dropped
        // before the fixture is torn down.
        screen_ = nullptr;
        ShopFixture::TearDown();
    }

    // Each call builds a new screen and replaces the running one, so windows and buttons fetched
    // from the previous screen must not be used afterwards.
    MyShopScene* enter() {
        screen_ = MyShopScene::create();
        platform::Director::getInstance().replaceScene(screen_);
        TestHarness::step(2);
        return screen_;
    }

    /// The open dialog of the screen, if any.
    layer::InfoDialogLayer* dialog() const {
        for (const auto& child : screen_->getChildren())
            if (auto* d = platform::dyncast<layer::InfoDialogLayer>(child.get())) return d;
        return nullptr;
    }

    // A missing button counts as having no badge, and a child with the right tag must also be a
    // Badge.
    static bool hasBadge(platform::ControlButton* button) {
        return button && platform::dyncast<layer::Badge>(button->getChildByTag(MyShopScene::kBadgeTag)) != nullptr;
    }

    // These are the five lessons the screen looks for on entry. With all of them cleared no script
    // starts, which keeps lessons out of tests about something else.
    static void clearAllTutorials() { clearTutorials({2, 4, 5, 12, 13}); }

    MyShopScene* screen_ = nullptr;
    std::vector<std::string> scripts_;
};

// The lessons are tried in the order 2, 4, 5, 12, 13, and the first open one decides the script.
// Each case clears one more than the last, so the next script must follow, until none is left.
TEST_F(ShopScreen, EnteringRunsTheFirstTutorialNotYetCleared) {
    struct Case {
        std::vector<int> cleared;
        const char* script;
    };
    const Case cases[] = {
        {{}, "myshop_tutorial"},
        {{2}, "myshop_tutorial_item_set"},
        {{2, 4}, "myshop_tutorial_add_stock"},
        {{2, 4, 5}, "myshop_tutorial_add_stock_two"},
        {{2, 4, 5, 12}, "myshop_tutorial_call"},
        {{2, 4, 5, 12, 13}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleared.size() << " cleared");
        clearTutorials(c.cleared);
        scripts_.clear();
        enter();
        if (c.script) {
            ASSERT_EQ(scripts_.size(), 1u);
            EXPECT_EQ(scripts_.front(), c.script);
        } else {
            EXPECT_TRUE(scripts_.empty());
        }
    }
}

// Lessons that native code closes: the first two scripts when they end, and the display lesson
// when its window closes (which starts the stocking lesson).
TEST_F(ShopScreen, TheShopClosesItsOwnLessons) {
    enter();
    const struct {
        const char* script;
        int tutorial;
    } finished[] = {{"myshop_tutorial", 2}, {"myshop_tutorial_add_stock_one", 5}};
    // Each lesson hears the same finish event twice, first with a foreign script name and then
    // with its own. Only the second may clear it, or any script ending in the shop would close a
    // lesson.
    for (const auto& f : finished) {
        EXPECT_FALSE(model::_UserTutorial::isClear(f.tutorial));
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make("ScriptRunner::onFinish()", platform::String::create("another_script")));
        EXPECT_FALSE(model::_UserTutorial::isClear(f.tutorial)) << "only its own script closes it";
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make("ScriptRunner::onFinish()", platform::String::create(f.script)));
        EXPECT_TRUE(model::_UserTutorial::isClear(f.tutorial)) << f.script;
    }
    // Lessons 2 and 5 are cleared by now and 4 is still open, so the display window starts the
    // second part of that lesson. Closing the window clears 4 and starts the stocking script, even
    // though 5 is already cleared.
    scripts_.clear();
    screen_->onSetupItem();
    TestHarness::step();
    ASSERT_NE(screen_->getTabWindow(), nullptr);
    EXPECT_EQ(scripts_, (std::vector<std::string>{"myshop_tutorial_item_set_2"}));
    TestHarness::tap(screen_->getTabWindow()->getCancelButton());
    TestHarness::step();
    EXPECT_TRUE(model::_UserTutorial::isClear(4));
    EXPECT_EQ(scripts_.back(), "myshop_tutorial_add_stock");
}

TEST_F(ShopScreen, ShowsThePictureOfTheShopLevel) {
    for (int level : {1, 2, 3}) {
        model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
        shop->shop_level = level;
        shop.save();
        enter();
        ASSERT_NE(screen_->getBackground(), nullptr);
        const std::string path = "kivoResources/alchemy/base/myshop" + std::to_string(level) + ".png";
        // The cache hands out one texture per path, so comparing pointers is enough to tell which
        // picture is shown.
        EXPECT_EQ(screen_->getBackground()->getTexture(), platform::TextureCache::shared().addImage(path)) << path;
    }
}

TEST_F(ShopScreen, PuttingAnItemOnDisplayMarksItAndCountsIt) {
    clearAllTutorials();
    give(kGlassVial, {50, 60});
    enter();
    ASSERT_NE(screen_->getSetupItemButton(), nullptr);
    TestHarness::tap(screen_->getSetupItemButton());
    TestHarness::step();
    ASSERT_EQ(screen_->getMode(), MyShopScene::kModeSetItem);
    myui::TabWindow* window = screen_->getTabWindow();
    ASSERT_NE(window, nullptr);
    // The sub-menu is hidden while a window is open and has to return when it closes, as checked
    // at the end.
    EXPECT_FALSE(screen_->getSubMenu()->isVisible());
    myui::TapItem* vial = screen_->getTapItem(kGlassVial);
    ASSERT_NE(vial, nullptr);
    EXPECT_EQ(window->getShowIndex(), 3) << "goods is the first tab with an entry";
    ASSERT_NE(vial->getButton(), nullptr);
    EXPECT_FALSE(vial->getNewIcon()->isVisible());
    TestHarness::tap(vial->getButton());
    TestHarness::step();
    EXPECT_TRUE(model::_UserShopItemCategory::get(kGlassVial));
    // The new icon marks a kind that is on display. It follows the tap in the open window, without
    // building the list again.
    EXPECT_TRUE(vial->getNewIcon()->isVisible());
    // One kind is on display out of the three that level 1 has room for.
    EXPECT_EQ(window->getAnyText()->getString(), model::_SystemText::get("common.same.item.select.num", 1, 3));
    EXPECT_TRUE(hasBadge(screen_->getAddStockButton())) << "a kind on display without stock";
    TestHarness::tap(window->getCancelButton());
    TestHarness::step();
    EXPECT_EQ(screen_->getTabWindow(), nullptr);
    EXPECT_TRUE(screen_->getSubMenu()->isVisible());
}

TEST_F(ShopScreen, AddingStockGoesThroughTheSelectionAndTheConfirmation) {
    // With 2, 4 and 5 cleared, lesson 12 is the open one, so this stocking counts as the second
    // visit and must clear it.
    clearTutorials({2, 4, 5});
    give(kGlassVial, {50, 60, 70});
    // The vial goes on display before the screen opens, so that the stock window has an entry for
    // it to tap.
    ASSERT_TRUE(model::MyShopSales::changeShopItemCategory(kGlassVial).onDisplay);
    Listener listener;
    listener.listen(MyShopScene::kScriptHookEvent);
    enter();
    TestHarness::tap(screen_->getAddStockButton());
    TestHarness::step();
    ASSERT_EQ(screen_->getMode(), MyShopScene::kModeAddStock);
    myui::TapItem* vial = screen_->getTapItem(kGlassVial);
    ASSERT_NE(vial, nullptr);
    ASSERT_NE(vial->getButton(), nullptr);
    TestHarness::tap(vial->getButton());
    TestHarness::step();
    myui::SameItemSelectWindow* select = screen_->getSelectWindow();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getTag(), MyShopScene::kSelectWindowTag);
    select->autoSelectLow();
    TestHarness::tap(select->getOkButton());
    TestHarness::step();
    layer::InfoDialogLayer* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getType(), MyShopScene::kStockConfirm);
    // The question quotes the base price, 3 * 80 = 240 G. The pieces have qualities 50, 60 and 70,
    // and the extra for quality shows up only when they are sold.
    EXPECT_EQ(confirm->getBody()->getString(),
              model::_SystemText::get("myshop.sell.item.confirm.body", "Glass Vial", 3, "240 G"));
    TestHarness::tap(confirm->getOkButton());
    TestHarness::step();
    EXPECT_EQ(stock(kGlassVial, false), 3);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kGlassVial), 0);
    EXPECT_EQ(screen_->getSelectWindow(), nullptr);
    // The entry fetched before the dialog is still in use here: the stock window stays open after
    // stocking and updates its entries in place.
    EXPECT_FALSE(vial->getButton()->isEnabled()) << "none left in the inventory";
    EXPECT_EQ(vial->getAnyTextLabel()->getString(), model::_SystemText::get("myshop.add.stock.num", 3));
    EXPECT_TRUE(model::_UserTutorial::isClear(12));
    // Hooks of this lesson: 1 on opening, 3 on the selection window, 4 once the stock is in.
    EXPECT_EQ(listener.hooks, (std::vector<int>{1, 3, 4}));
    event::EventManager::sharedManager()->removeListener(&listener);
}

// The first stocking's lesson (4 cleared, 5 not) hears the piece window and the stock arriving,
// or it could not end after the stocking; that stocking leaves step 12 for the second visit.
TEST_F(ShopScreen, TheFirstStockingIsHeardByItsLessonAndIsNotTakenForTheSecond) {
    clearTutorials({2, 4});
    give(kGlassVial, {50, 60});
    ASSERT_TRUE(model::MyShopSales::changeShopItemCategory(kGlassVial).onDisplay);
    Listener listener;
    listener.listen(MyShopScene::kScriptHookEvent);
    enter();
    TestHarness::tap(screen_->getAddStockButton());
    TestHarness::step();
    EXPECT_EQ(scripts_.back(), "myshop_tutorial_add_stock_one");
    TestHarness::tap(screen_->getTapItem(kGlassVial)->getButton());
    TestHarness::step();
    ASSERT_NE(screen_->getSelectWindow(), nullptr);
    // The selection is cancelled once and then opened again, so that the lesson is seen to hear
    // both the closing and the second opening.
    TestHarness::tap(screen_->getSelectWindow()->getCancelButton());
    TestHarness::step();
    TestHarness::tap(screen_->getTapItem(kGlassVial)->getButton());
    TestHarness::step();
    ASSERT_NE(screen_->getSelectWindow(), nullptr);
    screen_->getSelectWindow()->autoSelectLow();
    TestHarness::tap(screen_->getSelectWindow()->getOkButton());
    TestHarness::step();
    ASSERT_NE(dialog(), nullptr);
    TestHarness::tap(dialog()->getOkButton());
    TestHarness::step();
    EXPECT_EQ(stock(kGlassVial, false), 2);
    // 3 for the selection window, -1 for its cancelling, 3 for the second opening and 4 for the
    // stock. The 1 sent on opening in the later lesson is absent here.
    EXPECT_EQ(listener.hooks, (std::vector<int>{3, -1, 3, 4}));
    EXPECT_FALSE(model::_UserTutorial::isClear(5)) << "the lesson's finish clears it";
    // Only lesson 5 was open when these units were stocked. Clearing 12 as well would skip the
    // script meant for the next visit.
    EXPECT_FALSE(model::_UserTutorial::isClear(12));
    event::EventManager::sharedManager()->removeListener(&listener);
}

TEST_F(ShopScreen, ChoosingNoUnitsClosesTheSelectionWithoutAQuestion) {
    clearAllTutorials();
    give(kGlassVial, {50});
    ASSERT_TRUE(model::MyShopSales::changeShopItemCategory(kGlassVial).onDisplay);
    enter();
    // Nothing is selected before OK is tapped, so the window must close as if cancelled: no
    // confirmation, and the piece stays out of the stock.
    screen_->onAddStock();
    TestHarness::step();
    TestHarness::tap(screen_->getTapItem(kGlassVial)->getButton());
    TestHarness::step();
    ASSERT_NE(screen_->getSelectWindow(), nullptr);
    TestHarness::tap(screen_->getSelectWindow()->getOkButton());
    TestHarness::step();
    EXPECT_EQ(screen_->getSelectWindow(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(stock(kGlassVial, false), 0);
}

TEST_F(ShopScreen, AReportWithNothingSoldKeepsItsButtonAndShowsTheNextLevel) {
    clearAllTutorials();
    enter();
    TestHarness::tap(screen_->getSellInfoButton());
    TestHarness::step();
    myui::ShopSellInfoDialog* report = screen_->getSellInfo();
    ASSERT_NE(report, nullptr);
    // With no takings the button keeps its plain title; the one for receiving money appears only
    // when there is something to pay.
    EXPECT_EQ(report->getOkButton()->getTitleForState(platform::ControlState::Normal), "OK");
    EXPECT_EQ(report->getLabel("shopLevel")->getString(), "1");
    EXPECT_EQ(report->getLabel("totalPrice")->getString(), "0 G");
    // The totals are still zero, so the full requirement for level 2 is shown, 30 sales and 20
    // visitors.
    EXPECT_EQ(report->getLabel("nextNum")->getString(), "30");
    EXPECT_EQ(report->getLabel("nextVisitor")->getString(), "20");
    EXPECT_EQ(report->getLabel("reputation")->getString(), "(coming soon)");
    const int money = model::_User::get()->money;
    TestHarness::tap(report->getOkButton());
    TestHarness::step();
    EXPECT_EQ(screen_->getSellInfo(), nullptr);
    EXPECT_EQ(model::_User::get()->money, money);
}

TEST_F(ShopScreen, AtTheHighestLevelTheReportShowsNoRequirements) {
    clearAllTutorials();
    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    // 3 is the highest level in the content, so there is no next one to count down to and both
    // fields show a dash.
    shop->shop_level = 3;
    shop.save();
    enter();
    screen_->onSellInfo();
    ASSERT_NE(screen_->getSellInfo(), nullptr);
    EXPECT_EQ(screen_->getSellInfo()->getLabel("nextNum")->getString(), "-");
    EXPECT_EQ(screen_->getSellInfo()->getLabel("nextVisitor")->getString(), "-");
}

TEST_F(ShopScreen, WithNothingToSellTheCallDialogHasOnlyACentredOk) {
    clearAllTutorials();
    enter();
    TestHarness::tap(screen_->getCallButton());
    TestHarness::step();
    layer::InfoDialogLayer* call = dialog();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->getType(), MyShopScene::kCallNothing);
    EXPECT_FALSE(call->getCancelButton()->isVisible());
    // With the cancel button hidden, the OK button moves to x = 0, the centre of its row.
    EXPECT_EQ(call->getOkButton()->getPositionX(), 0);
    EXPECT_EQ(call->getBody()->getString(), model::_SystemText::get("myshop.magic.item.call.body.not.found"));
}

// The report a call opens pays out when it closes, like one opened from its button.
TEST_F(ShopScreen, TheReportAfterACustomerCallPaysOut) {
    clearAllTutorials();
    // Two vials at 80 G are sold by the day that a call adds, which gives the 160 G expected in
    // the report.
    displayAndStock(kGlassVial, {50, 50});
    Listener listener;
    listener.listen("HeaderLayer::update_header");
    enter();
    TestHarness::tap(screen_->getCallButton());
    TestHarness::step();
    layer::InfoDialogLayer* call = dialog();
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->getType(), MyShopScene::kCallOffer);
    // Read before the call, since the takings must reach the player when the report closes and not
    // when the units are sold.
    const int money = model::_User::get()->money;
    TestHarness::tap(call->getOkButton());
    TestHarness::step();
    // The player's single magic item has been spent by the call.
    EXPECT_EQ(model::_User::get()->pay_item, 0);
    EXPECT_TRUE(screen_->getCalledCustomers());
    EXPECT_EQ(screen_->getMode(), MyShopScene::kModeSellInfo);
    myui::ShopSellInfoDialog* report = screen_->getSellInfo();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->getLabel("prevPrice")->getString(), "160 G");
    EXPECT_EQ(report->getOkButton()->getTitleForState(platform::ControlState::Normal),
              model::_SystemText::get("myshop.report.button.resv"));
    TestHarness::tap(report->getOkButton());
    TestHarness::step();
    EXPECT_EQ(model::_User::get()->money, money + 160);
    // Closing the report clears the mark left by the call, so a later report is not taken for one
    // opened by it.
    EXPECT_FALSE(screen_->getCalledCustomers());
    // Spending the magic item and receiving the takings both change what the player owns, so at
    // least two refreshes of the header are expected.
    EXPECT_GE(listener.count("HeaderLayer::update_header"), 2);
    event::EventManager::sharedManager()->removeListener(&listener);
}

TEST_F(ShopScreen, LevelUpIsOfferedWhenTheTotalsAllowAndReentersTheShop) {
    clearAllTutorials();
    enter();
    EXPECT_FALSE(screen_->getLevelupButton()->isEnabled());
    EXPECT_FALSE(hasBadge(screen_->getLevelupButton()));

    model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
    shop->total_num = 30;
    shop->total_visitor = 20;
    shop.save();
    model::_User::ptr user = model::_User::get();
    // One G short of the price. The totals qualify, so the button and its badge are on, and the
    // shortage shows only inside the dialog.
    user->money = 999;
    user.save();
    // The totals were saved while the old screen was open, so entering again makes the button and
    // badge follow them.
    enter();
    ASSERT_TRUE(screen_->getLevelupButton()->isEnabled());
    EXPECT_TRUE(hasBadge(screen_->getLevelupButton()));
    TestHarness::tap(screen_->getLevelupButton());
    TestHarness::step();
    layer::InfoDialogLayer* refused = dialog();
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->getOkButton()->isEnabled()) << "999 G is short of 1000 G";
    EXPECT_EQ(refused->getBody()->getString(), model::_SystemText::get("myshop.levelup.body.fail", "1000 G"));
    TestHarness::tap(refused->getCancelButton());
    TestHarness::step();

    // This time the screen is not entered again: the dialog reads the money when it opens, so the
    // same button now leads to an enabled OK.
    user->money = 1000;
    user.save();
    Listener listener;
    listener.listen(scene::SceneChanger::kSceneChangeKey);
    TestHarness::tap(screen_->getLevelupButton());
    TestHarness::step();
    layer::InfoDialogLayer* confirm = dialog();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->getOkButton()->isEnabled());
    TestHarness::tap(confirm->getOkButton());
    TestHarness::step();
    EXPECT_EQ(model::_UserShopInfo::get()->shop_level, 2);
    EXPECT_EQ(model::_User::get()->money, 0);
    // The level-up asks for a change to the shop itself, which is how the new picture gets loaded.
    // The test checks the request and then enters by hand to see the background of level 2.
    EXPECT_EQ(listener.sceneIndex, static_cast<int>(layer::IndexMyShop));
    event::EventManager::sharedManager()->removeListener(&listener);
    enter();
    EXPECT_EQ(screen_->getBackground()->getTexture(),
              platform::TextureCache::shared().addImage("kivoResources/alchemy/base/myshop2.png"));
}

}  // namespace
}  // namespace myshop
