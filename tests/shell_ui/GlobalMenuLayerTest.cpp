/*
 * Checks which of the menu's six buttons are usable, what a tap or a scene change event does to
 * shared game state and to the director's next scene, and when the shop button carries a badge.
 * Set-up registers blank scenes as destinations, so a switch can be queued without building real
 * screens. addMenu gives the menu its index first and then adds it to the scene, since entering
 * the scene is when the shop is consulted. A fake shop, installed through a static pointer
 * beforehand, returns fixed answers and logs the calls it gets in order.
 */
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/Badge.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/MyShopEconomy.h"
#include "Layer/SelectIndexObject.h"
#include "Model/GlobalEntity.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChanger.h"
#include "Scene/SceneFactory.h"
#include "ShellUiTest.h"
#include "platform/app/Director.h"
#include "platform/base/Values.h"
#include "platform/scene/TransitionScene.h"
#include "platform/testing/TestHarness.h"

namespace shelltest {
namespace {

using layer::GlobalMenuLayer;
using platform::ControlButton;
using platform::Director;
using platform::TestHarness;

/// A shop that wants attention for the reasons it is given, and notes what it was asked to do.
class FakeShop : public layer::MyShopEconomy {
public:
    // Not logged, unlike the other calls, so the first entry in calls is something the menu did or
    // asked after this check.
    bool canCheckSelling() override { return due; }
    // Name, time and shift go into one string, so a single comparison checks the call and both its
    // arguments.
    void updateSellItem(std::int64_t time, int shift) override { calls.push_back("updateSellItem " + std::to_string(time) + " " + std::to_string(shift)); }
    void updateCheckSellingTime() override { calls.push_back("updateCheckSellingTime"); }
    bool canUpgradeShopLevel() override { return asked("upgrade", upgrade); }
    bool notEnoughStock() override { return asked("stock", lowStock); }
    bool nonCheckSelling() override { return asked("selling", unchecked); }

    // Logs the question before giving the fixed answer. An empty log therefore shows that none of
    // the three badge questions was put, not merely that the answers were no.
    bool asked(const char* what, bool answer) {
        calls.push_back(what);
        return answer;
    }

    bool due = false;
    bool upgrade = false;
    bool lowStock = false;
    bool unchecked = false;
    // In the order of the calls; the due sales test relies on that.
    std::vector<std::string> calls;
};

class GlobalMenuLayerTest : public ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // The creators are kept statically by the factory and each gives a blank scene, enough for
        // a switch to have somewhere to go.
        for (Scenes s : {Scenes::City, Scenes::Adventure, Scenes::Alchemy, Scenes::MyShop, Scenes::Book, Scenes::Etc})
            scene::SceneFactory::setCreator(s, [] { return BareScene::create(); });
    }

    GlobalMenuLayer* addMenu(layer::SelectIndex index) {
        GlobalMenuLayer* menu = GlobalMenuLayer::create();
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        // Must come before addChild: on entering, the menu already has to know whether it stands
        // on the shop screen, where it asks the shop nothing.
        menu->setSelectIndex(index);
        scene_->addChild(menu);
        scene_->setGlobalMenu(menu);
        // The menu is returned without a reference of its own. A test that removes it and goes on
        // using it has to retain it first.
        return menu;
    }

    // The order fixes the meaning of the bool lists below: city, adventure, alchemy, my shop,
    // book, etc.
    static std::vector<ControlButton*> buttons(GlobalMenuLayer* m) {
        return {m->getCity(), m->getAdventure(), m->getAlchemy(), m->getMyShop(), m->getBook(), m->getEtc()};
    }
    static std::vector<bool> enabled(GlobalMenuLayer* m) {
        std::vector<bool> v;
        // A missing button counts as disabled, so it shows up as a wrong flag instead of a crash.
        for (ControlButton* b : buttons(m)) v.push_back(b && b->isEnabled());
        return v;
    }
    // The scene queued for the next frame, or null while no switch is waiting. Tests read it
    // before stepping, as a frame would carry the switch out.
    static platform::Scene* pending() { return Director::getInstance().getNextScene(); }
};

TEST_F(GlobalMenuLayerTest, SitsAboveTheAdStripAndMarksTheCurrentScreen) {
    GlobalMenuLayer* menu = addMenu(layer::IndexAlchemy);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), platform::Point(0, 50));
    // The third flag is alchemy, the screen the menu was told it is on.
    EXPECT_EQ(enabled(menu), (std::vector<bool>{true, true, false, true, true, true}));

    menu->setEnable(false);
    EXPECT_EQ(enabled(menu), (std::vector<bool>(6, false)));
    // Enabling must not simply turn on all six: the current screen's button has to stay off.
    menu->setEnable(true);
    EXPECT_EQ(enabled(menu), (std::vector<bool>{true, true, false, true, true, true}));

    // Screens without a button of their own (the city shop) leave all six usable.
    GlobalMenuLayer* shopMenu = addMenu(layer::IndexCityShop);
    ASSERT_NE(shopMenu, nullptr);
    EXPECT_EQ(enabled(shopMenu), (std::vector<bool>(6, true)));
}

TEST_F(GlobalMenuLayerTest, TapsPlayTheSoundAndSwitchUnlessOnTheCurrentScreen) {
    struct Case {
        const char* what;
        layer::SelectIndex current;
        // The handlers are called directly. On the current screen the button is disabled, so a
        // touch could not reach the case where the handler itself declines to switch.
        void (GlobalMenuLayer::*tap)();
        bool switches;
        // City goes back to 1 only when the tap really leads to the city from elsewhere. The
        // adventure handler drops the saved map position even when it does not switch.
        int cityIdAfter;
        bool posKeyAfter;
    } cases[] = {
        {"book on the book screen", layer::IndexBook, &GlobalMenuLayer::onTapBook, false, 5, true},
        {"city on the city screen", layer::IndexCity, &GlobalMenuLayer::onTapCity, false, 5, true},
        {"city from the book", layer::IndexBook, &GlobalMenuLayer::onTapCity, true, 1, true},
        {"adventure on the world map", layer::IndexAdventure, &GlobalMenuLayer::onTapAdventure, false, 5, false},
        {"adventure from the city", layer::IndexCity, &GlobalMenuLayer::onTapAdventure, true, 5, false},
        {"my shop from the alchemy", layer::IndexAlchemy, &GlobalMenuLayer::onTapMyShop, true, 5, true},
        {"other on the other screen", layer::IndexEtc, &GlobalMenuLayer::onTapEtc, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded again in each pass, because the handlers under test change or remove both values.
        model::GlobalEntity::setObject(platform::Integer::create(5), "cityId");
        model::GlobalEntity::setObject(platform::Integer::create(7), "AdventureScene::pos_key");
        recorder_->heard.clear();
        GlobalMenuLayer* menu = addMenu(c.current);
        ASSERT_NE(menu, nullptr);

        (menu->*c.tap)();
        // The sound is played whether or not the tap leads anywhere.
        ASSERT_EQ(recorder_->count("se_start"), 1);
        EXPECT_EQ(recorder_->heard[0].text, "kivoResources/alchemy/se/select.mp3");
        EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityId"), c.cityIdAfter);
        EXPECT_EQ(model::GlobalEntity::getObject("AdventureScene::pos_key") != nullptr, c.posKeyAfter);
        if (c.switches) {
            // Through the loading screen with a fade.
            EXPECT_NE(platform::dyncast<platform::TransitionScene>(pending()), nullptr);
        } else {
            EXPECT_EQ(pending(), nullptr);
        }
        menu->removeFromParent();
        Director::getInstance().replaceScene(scene_);  // drop any pending switch
        // The frame lets the director settle on the test scene, so the next pass starts with no
        // scene pending.
        step();
    }
}

TEST_F(GlobalMenuLayerTest, ButtonsAnswerTouches) {
    GlobalMenuLayer* menu = addMenu(layer::IndexCity);
    ASSERT_NE(menu, nullptr);
    // The current screen's button is disabled and takes no touch.
    TestHarness::tap(menu->getCity());
    EXPECT_EQ(recorder_->count("se_start"), 0);
    EXPECT_EQ(pending(), nullptr);

    int sounds = 0;
    for (ControlButton* b : {menu->getAdventure(), menu->getAlchemy(), menu->getMyShop(), menu->getBook(), menu->getEtc()}) {
        TestHarness::tap(b);
        // The recorder is not emptied between taps, so the count climbs by one per button. No
        // frame runs in between, and the menu stays in the running scene although a switch is
        // already queued.
        EXPECT_EQ(recorder_->count("se_start"), ++sounds) << b->getName();
        EXPECT_NE(pending(), nullptr) << b->getName();
    }
}

TEST_F(GlobalMenuLayerTest, SceneChangeEventIsHandledWhileTheMenuIsShown) {
    // Sends what other parts of the program would: a scene change event whose object carries the
    // target index and the fade flag.
    auto post = [](layer::SelectIndex index, bool fade) {
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make(scene::SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index, fade)));
    };
    GlobalMenuLayer* gone = addMenu(layer::IndexCity);
    ASSERT_NE(gone, nullptr);
    // Leaving the scene must also end the listening; otherwise the event below would queue a
    // switch from a menu nobody sees.
    gone->removeFromParent();
    post(layer::IndexBook, true);
    EXPECT_EQ(pending(), nullptr);

    ASSERT_NE(addMenu(layer::IndexCity), nullptr);
    // The current screen's index reloads it; without a fade the loading screen comes at once.
    post(layer::IndexCity, false);
    ASSERT_NE(pending(), nullptr);
    // With a fade the pending scene would be a TransitionScene, as in the tap test; here it is the
    // loading screen itself.
    EXPECT_NE(platform::dyncast<scene::LoadingScene>(pending()), nullptr);
}

TEST_F(GlobalMenuLayerTest, ShopBadgeCountsWhatTheShopWants) {
    struct Case {
        const char* what;
        layer::SelectIndex current;
        bool upgrade, lowStock, unchecked;
        bool badge;
    } cases[] = {
        {"nothing waits", layer::IndexCity, false, false, false, false},
        {"low stock", layer::IndexCity, false, true, false, true},
        {"all three", layer::IndexBook, true, true, true, true},
        {"on the shop screen itself", layer::IndexMyShop, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeShop shop;
        shop.upgrade = c.upgrade;
        shop.lowStock = c.lowStock;
        shop.unchecked = c.unchecked;
        // Installed before the menu is added, because the questions are asked as it enters the
        // scene.
        layer::MyShopEconomy::setShared(&shop);
        GlobalMenuLayer* menu = addMenu(c.current);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getShopBadge() != nullptr, c.badge);
        // On the shop's own screen the badge is ruled out before the shop is asked anything.
        if (c.current == layer::IndexMyShop) {
            EXPECT_TRUE(shop.calls.empty());
        }
        if (layer::Badge* badge = menu->getShopBadge()) {
            EXPECT_EQ(badge->getParent(), menu->getMyShop()->getParent());
            // The mark is the same for one reason as for three; no number is shown.
            EXPECT_EQ(badge->getNum()->getString(), "!");
            // Inside the button's top-right corner, 2 points from its right and 4 from its top.
            const platform::Rect button = menu->getMyShop()->getBoundingBox();
            const platform::Rect mark = badge->getBoundingBox();
            // Both boxes are in the coordinates of the same parent, as checked above. If the
            // button's right edge were at 100 and its top at 40, the mark would have to end at 98
            // and 36.
            EXPECT_FLOAT_EQ(mark.origin.x + mark.size.width, button.origin.x + button.size.width - 2);
            EXPECT_FLOAT_EQ(mark.origin.y + mark.size.height, button.origin.y + button.size.height - 4);
            // An empty box could meet both corner checks, so the mark must also have a width.
            EXPECT_GT(mark.size.width, 0);
        }
        menu->removeFromParent();
        // The shop lives for one pass, so the static pointer is cleared before it goes out of
        // scope.
        layer::MyShopEconomy::setShared(nullptr);
    }
}

TEST_F(GlobalMenuLayerTest, DueSalesRunBeforeTheBadgeAndEnteringAgainKeepsOneBadge) {
    FakeShop shop;
    shop.due = true;
    shop.unchecked = true;
    layer::MyShopEconomy::setShared(&shop);
    GlobalMenuLayer* menu = addMenu(layer::IndexCity);
    ASSERT_NE(menu, nullptr);
    // Guards the two lookups below. More entries may follow, since the badge questions are logged
    // after the sales.
    ASSERT_GE(shop.calls.size(), 2u);
    EXPECT_EQ(shop.calls[0], "updateSellItem " + std::to_string(kNow) + " 0");
    EXPECT_EQ(shop.calls[1], "updateCheckSellingTime");

    // Removing the menu takes away the scene's reference, so it is held here to be added again.
    platform::RefPtr<GlobalMenuLayer> keep(menu);
    menu->removeFromParent();
    scene_->addChild(menu);
    int badges = 0;
    for (const auto& child : menu->getMyShop()->getParent()->getChildren())
        badges += platform::dyncast<layer::Badge>(child.get()) ? 1 : 0;
    // Entering twice must replace or reuse the mark, not stack a second one on the button.
    EXPECT_EQ(badges, 1);

    // Once the shop wants nothing, entering again takes the mark away.
    shop.unchecked = false;
    menu->removeFromParent();
    scene_->addChild(menu);
    badges = 0;
    for (const auto& child : menu->getMyShop()->getParent()->getChildren())
        badges += platform::dyncast<layer::Badge>(child.get()) ? 1 : 0;
    EXPECT_EQ(badges, 0);
    EXPECT_EQ(menu->getShopBadge(), nullptr);
}

// No shop is installed here, so the shared pointer is null and the menu has to enter the scene
// without asking.
TEST_F(GlobalMenuLayerTest, WithoutAShopEconomyNoBadgeIsShown) {
    GlobalMenuLayer* menu = addMenu(layer::IndexCity);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getShopBadge(), nullptr);
}

}  // namespace
}  // namespace shelltest
