/*
 * Checks the shop screen by driving the real scene: a tap on an entry opens the number pad,
 * finishing the pad opens the confirm dialog, and accepting that pays and stores the goods. The
 * results are read back from the model rows, from SQL and from the labels, so the screen and the
 * stored data are compared together. Each scene test starts from the fixture's small shop world
 * and enters a shop before tapping anything. Bus recorders and a sound log capture the events sent
 * along the way, and the last test runs the lesson script against the same scene.
 */
#include <algorithm>
#include <fstream>
#include <vector>
#include <sstream>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/SelectIndexObject.h"
#include "Manager/MessageBoxManager.h"
#include "Model/GlobalEntity.h"
#include "Model/_User.h"
#include "Model/_UserCityShopItem.h"
#include "Model/_UserTutorial.h"
#include "Scene/SceneChanger.h"
#include "Scene/ShopScene.h"
#include "ShopFixture.h"
#include "TestPaths.h"
#include "UI/NumPad.h"
#include "UI/TabLabel.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"

namespace shoptest {
namespace {

using Scene = scene::ShopScene;

// Keeps the sound paths posted while it listens (event payloads do not outlive their delivery).
class SoundLog : public platform::Ref, public event::IEventListener {
public:
    // A new object starts with one reference and the RefPtr takes its own, so the release leaves
    // the returned pointer as the owner of the log. The registration follows once that ownership
    // is settled.
    static platform::RefPtr<SoundLog> listen() {
        platform::RefPtr<SoundLog> log(new SoundLog());
        log->release();
        event::EventManager::sharedManager()->addListener("se_start", log.get());
        return log;
    }
    ~SoundLog() override { event::EventManager::sharedManager()->removeListener(this); }
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override {
        // Copies the text out of the payload; an event whose object is not a String adds nothing
        // to the list.
        if (auto* path = platform::dyncast<platform::String>(event->getObject())) paths.push_back(path->str());
    }
    std::vector<std::string> paths;
};

std::string text(platform::Label* label) { return label ? label->getString() : std::string("<none>"); }

// The result is the smaller of the stock and the whole units the money pays for, with 0 as the
// floor. With 250 G at 100 G each the money allows 2 although 5 are in stock; with 1000 G it would
// allow 10, so the stock of 5 decides. Negative stock gives 0, not -1, and negative money matters
// only when there is a price.
TEST(ShopLimits, TheNumberPadMaximumFollowsStockMoneyAndPrice) {
    struct Case {
        int stock, money, price, max;
    } cases[] = {
        {5, 250, 100, 2}, {5, 50, 100, 0}, {0, 1000, 100, 0}, {5, 1000, 100, 5},
        {3, 0, 0, 3},  // a free item: the stock alone limits
        {3, -10, 0, 3}, {4, -10, 10, 0}, {-1, 100, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock << " money " << c.money << " price " << c.price);
        EXPECT_EQ(Scene::maxBuyable(c.stock, c.money, c.price), c.max);
    }
}

// Gives the scene tests a suite name of their own on the unchanged fixture.
class ShopSceneTest : public ShopTest {};

TEST_F(ShopSceneTest, ListsTheShopByCategoryWithEachEntrysState) {
    // The money is set before the shop is entered, so the list is built with it.
    setMoney(110);
    Scene* shop = enterShop(1);
    ASSERT_EQ(shop->getMode(), Scene::kModeBuyList);
    ASSERT_NE(shop->getWindow(), nullptr);
    // The key ends in the id of the open shop, which lets every shop have its own lines.
    EXPECT_EQ(shop->getMessageKey("shop_buy_ok"), "shop_buy_ok.1");
    EXPECT_EQ(text(shop->getWindow()->getTabNode(1)->getTitleLabel()), "Material");
    EXPECT_EQ(entry(shop, 7), nullptr) << "the locked recipe is not listed";

    myui::TapItem* moonleaf = entry(shop, 1);
    myui::TapItem* water = entry(shop, 2);
    myui::TapItem* recipe = entry(shop, 4);
    myui::TapItem* free = entry(shop, 5);
    myui::TapItem* vase = entry(shop, 6);
    ASSERT_TRUE(moonleaf && water && recipe && free && vase);
    // Moonleaf and Clear Water share tab 1, while Honey Bread is alone in tab 2.
    EXPECT_EQ(shop->getWindow()->getItems().at(1).size(), 2u);
    EXPECT_EQ(shop->getWindow()->getItems().at(2).size(), 1u);
    // Ends on tab 1 and leaves out tab 2, where item 3 sits; that item must still be new in the
    // checks below.
    shop->getWindow()->show(5);
    frame();
    shop->getWindow()->show(3);
    frame();
    shop->getWindow()->show(1);
    frame();
    // 110 G pays for one Moonleaf; the recipe at 120 G is out of reach.
    EXPECT_TRUE(moonleaf->getButton()->isEnabled());
    EXPECT_EQ(text(moonleaf->getQualityLabel()), "Q30");
    EXPECT_FALSE(water->getQualityLabel()->isVisible()) << "quality 0 shows no quality";
    EXPECT_FALSE(recipe->getButton()->isEnabled());
    EXPECT_EQ(text(recipe->getAnyTextLabel()), "Not enough money");
    EXPECT_EQ(text(recipe->getAnyText2Label()), "Recipe");
    EXPECT_EQ(text(free->getAnyText2Label()), "Additive");
    EXPECT_TRUE(free->getButton()->isEnabled()) << "a price of 0 is always affordable";
    EXPECT_EQ(text(vase->getAnyText2Label()), "Decoration");
    // Opening marked tab 1 as seen, the others not yet; the icons stay until the list is rebuilt.
    EXPECT_EQ(model::_UserCityShopItem::get(1)->is_new, 0);
    EXPECT_EQ(model::_UserCityShopItem::get(3)->is_new, 1);
    EXPECT_TRUE(moonleaf->getNewIcon()->isVisible());
}

// Follows one purchase step by step, then makes a second one on what the first left over. The
// order is fixed: the pad exists after the tap, and the dialog after the pad has finished with a
// number above 0.
TEST_F(ShopSceneTest, BuyingThroughThePadAndTheDialogPaysAndFillsTheInventory) {
    Scene* shop = enterShop(1);
    // Both listeners start after the shop is open, so events from entering it are not recorded.
    auto bus = testsupport::BusRecorder::listen({layer::HeaderLayer::kUpdateKey});
    auto sounds = SoundLog::listen();
    tap(entry(shop, 2));
    frame();
    myui::NumPad* pad = shop->getNumPad();
    ASSERT_NE(pad, nullptr);
    // 300 G would pay for 30 at 10 G each, so the stock of 10 sets the maximum.
    EXPECT_EQ(pad->getMaxNum(), 10);
    EXPECT_EQ(text(pad->getTitle()), "How many? (max 10)");
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_num.1");
    pad->setNum(3);
    pad->onFinish();
    frame();
    layer::InfoDialogLayer* dialog = shop->getConfirmDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog->getBody()), "Buy Clear Water x3 for 30 G?");
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_confirm.1");
    dialog->onOk();
    frame();
    // 300 - 3 * 10 = 270.
    EXPECT_EQ(model::_User::get()->money, 270);
    // Each unit bought is a row of its own in user_item, so three units give three rows.
    EXPECT_EQ(number("SELECT COUNT(*) FROM user_item WHERE item_id = 3 AND quality = 0"), 3);
    EXPECT_EQ(model::_UserCityShopItem::get(2)->num, 7);
    // Ten minutes after kHourStart, that is 22:10:00 UTC.
    EXPECT_EQ(model::_UserCityShopItem::get(2)->updated_at, kHourStart + 600);
    // The collection notes the kind of item, not the amount: three units leave one row.
    EXPECT_EQ(number("SELECT COUNT(*) FROM user_item_collection WHERE item_id = 3"), 1);
    EXPECT_EQ(text(entry(shop, 2)->getNumLabel()), "x7");
    // A lower bound is enough here, because the header may be told to refresh more than once for
    // one purchase.
    EXPECT_GE(bus->count(layer::HeaderLayer::kUpdateKey), 1);
    EXPECT_NE(std::find(sounds->paths.begin(), sounds->paths.end(), "kivoResources/alchemy/se/money-drop2.mp3"),
              sounds->paths.end());
    // Stops the log before the second purchase, whose sounds are not part of this check.
    event::EventManager::sharedManager()->removeListener(sounds.get());
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_ok.1");

    // Moonleaf at quality 30: two of them leave 70 G, and the rest of the list follows.
    tap(entry(shop, 1));
    ASSERT_NE(shop->getNumPad(), nullptr);
    // 270 G pays for two whole units at 100 G, fewer than the 5 in stock.
    EXPECT_EQ(shop->getNumPad()->getMaxNum(), 2);
    shop->getNumPad()->setNum(2);
    shop->getNumPad()->onFinish();
    shop->getConfirmDialog()->onOk();
    frame();
    EXPECT_EQ(model::_User::get()->money, 70);
    EXPECT_EQ(number("SELECT COUNT(*) FROM user_item WHERE item_id = 1 AND quality = 30"), 2);
    // Three are still in stock, but 70 G is below the price of 100 G, so it is the money that
    // disables the entry.
    EXPECT_FALSE(entry(shop, 1)->getButton()->isEnabled());
    EXPECT_EQ(text(entry(shop, 1)->getAnyTextLabel()), "Not enough money");
}

// A price of 0 is outside the data the screen expects; it is free, not a division by zero.
TEST_F(ShopSceneTest, AFreeItemIsLimitedByItsStockAndCostsNothing) {
    setMoney(0);
    Scene* shop = enterShop(1);
    tap(entry(shop, 5));
    ASSERT_NE(shop->getNumPad(), nullptr);
    // With 0 G in hand the maximum is the full stock of 3; dividing the money by the price has no
    // meaning here.
    EXPECT_EQ(shop->getNumPad()->getMaxNum(), 3);
    shop->getNumPad()->setNum(2);
    shop->getNumPad()->onFinish();
    ASSERT_NE(shop->getConfirmDialog(), nullptr);
    EXPECT_EQ(text(shop->getConfirmDialog()->getBody()), "Buy Pure Spirit x2 for 0 G?");
    shop->getConfirmDialog()->onOk();
    frame();
    EXPECT_EQ(model::_User::get()->money, 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM user_item WHERE item_id = 120"), 2);
    EXPECT_EQ(model::_UserCityShopItem::get(5)->num, 1);
}

// Tries the three ways out, which are cancelling the pad, entering 0 and cancelling the dialog.
// All of them must end on the same message key.
TEST_F(ShopSceneTest, CancelsAndTypedZeroesBuyNothing) {
    Scene* shop = enterShop(1);
    // Taken after entering, so rows written while the shop opens do not count as a change.
    const std::string before = playerState();
    tap(entry(shop, 2));
    shop->getNumPad()->onCancel();
    frame();
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_cancel.1");
    EXPECT_EQ(shop->getConfirmDialog(), nullptr);

    tap(entry(shop, 2));
    shop->getNumPad()->setNum(0);
    shop->getNumPad()->onFinish();
    frame();
    EXPECT_EQ(shop->getConfirmDialog(), nullptr) << "a typed 0 is a cancellation";
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_cancel.1");

    tap(entry(shop, 2));
    shop->getNumPad()->setNum(2);
    shop->getNumPad()->onFinish();
    shop->getConfirmDialog()->onCancel();
    frame();
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop_buy_cancel.1");
    EXPECT_EQ(playerState(), before);
}

// The pad caps the number it offers, so these cases call onBuyItem directly to reach its own
// check. Eleven waters cost 110 G, which 300 G covers, so the stock alone refuses them. Two
// Moonleaf cost 200 G against 150 G with 5 in stock, so there the money refuses.
TEST_F(ShopSceneTest, BuyingMoreThanMoneyOrStockAllowsIsRefusedAndChangesNothing) {
    Scene* shop = enterShop(1);
    struct Case {
        const char* what;
        int money;
        int shopItem;
        int num;
    } cases[] = {
        {"more than the stock", 300, 2, 11},
        {"more than the money", 150, 1, 2},
        {"the money spent since the pad opened", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from 300 G, because the entry must be affordable for its pad to open.
        setMoney(300);
        tap(entry(shop, c.shopItem));
        ASSERT_NE(shop->getNumPad(), nullptr);
        shop->getNumPad()->onCancel();
        setMoney(c.money);
        // The snapshot follows the money change, which would otherwise show up as a difference.
        const std::string before = playerState();
        shop->onBuyItem(entry(shop, c.shopItem), c.num);
        frame();
        EXPECT_EQ(playerState(), before);
    }
    // A tap on an entry the player cannot pay for opens no pad.
    setMoney(5);
    tap(entry(shop, 1));
    EXPECT_EQ(shop->getNumPad(), nullptr);
}

TEST_F(ShopSceneTest, ChoosingATabMarksItSeenAndClosingReturnsToTheShopsCity) {
    Scene* shop = enterShop(2);
    EXPECT_EQ(shop->getCityShopId(), 2);
    enterShop(1);
    // Entering shop 1 replaced the scene of shop 2, so the pointer is fetched again from the
    // director and the old one is not used further.
    shop = platform::dyncast<Scene>(platform::Director::getInstance().getRunningScene());
    ASSERT_NE(shop, nullptr);
    auto bus = testsupport::BusRecorder::listen({util::ScriptRunner::kCallEvent, scene::SceneChanger::kSceneChangeKey});
    // A real touch on the tab, unlike a direct show(), takes the path on which the player's choice
    // marks the entries as seen.
    touch(shop->getWindow()->getTabNode(2));
    frame();
    EXPECT_EQ(model::_UserCityShopItem::get(3)->is_new, 0);
    EXPECT_EQ(model::_UserCityShopItem::get(6)->is_new, 1);
    EXPECT_EQ(bus->count(util::ScriptRunner::kCallEvent), 0) << "no lesson hook once the lesson is done";

    // City 5 is a deliberately wrong value: reading 1 after closing proves that the shop wrote its
    // own city and did not just leave the old one.
    model::GlobalEntity::setIntegerObject(5, "cityId");
    shop->getWindow()->onClose();
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityId"), 1);
    ASSERT_EQ(bus->count(scene::SceneChanger::kSceneChangeKey), 1);
    auto* index = platform::dyncast<layer::SelectIndexObject>(bus->heard.back().object);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->getIndex(), layer::IndexCity);
}

// The city's shop sign stores the shop and asks for the shop's menu index; the loading screen
// then brings up this shop.
TEST_F(ShopSceneTest, TheShopMenuIndexOpensTheStoredShop) {
    // Emptying the boxes and clearing the lesson first means the group key read at the end comes
    // from opening this shop.
    manager::MessageBoxManager::sharedManager()->clear();
    clearTutorial(Scene::kTutorialCityShop);
    model::GlobalEntity::setIntegerObject(2, "cityShopId");
    ASSERT_TRUE(scene::SceneChanger::changeScene(layer::IndexCityShop, false));
    // The shop runs only after the loading screen is through, so several frames must pass before
    // the running scene is looked at.
    frame(30);
    auto* shop = platform::dyncast<Scene>(platform::Director::getInstance().getRunningScene());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCityShopId(), 2);
    ASSERT_NE(entry(shop, 8), nullptr);
    EXPECT_EQ(manager::MessageBoxManager::sharedManager()->getGroupKey(), "shop.2");
}

// The arguments are the stored shop and the city. With no stored shop, city 2 gives its first
// shop, 2, and no city at all gives shop 1. The unknown id 99 also falls back to the city's shop,
// while the known shop 2 is kept even though the city given is 1.
TEST_F(ShopSceneTest, WithoutAStoredShopTheCitysFirstShopOpens) {
    EXPECT_EQ(Scene::resolveCityShopId(0, 2), 2);
    EXPECT_EQ(Scene::resolveCityShopId(0, 0), 1);
    EXPECT_EQ(Scene::resolveCityShopId(99, 1), 1);
    EXPECT_EQ(Scene::resolveCityShopId(2, 1), 2);
}

// The real lesson script over the real runner: its lines, the hook of a chosen tab, and the
// shop's clearing of tutorial 8 when it finishes.
TEST_F(ShopSceneTest, TheLessonLeadsToTheTabsAndTheBuyingAndIsClearedWhenItEnds) {
    std::ifstream file(testsupport::sourceDir() / "content/scripts/city_shop_tutorial_one.lua");
    std::stringstream script;
    script << file.rdbuf();
    // A file that could not be opened reads as empty text, so this stops the test before an empty
    // script is run.
    ASSERT_FALSE(script.str().empty());
    Scene* shop = enterShop(1, false);
    manager::MessageBoxManager* boxes = manager::MessageBoxManager::sharedManager();
    ASSERT_TRUE(util::ScriptRunner::shared()->runText(Scene::kTutorialScript, script.str()))
        << util::ScriptRunner::shared()->getLastError();
    frame();
    EXPECT_EQ(boxes->getGroupKey(), "tutorial.city_shop");
    // Recording starts after the opening lines are up, so the count below belongs to the touched
    // tab.
    auto bus = testsupport::BusRecorder::listen({util::ScriptRunner::kCallEvent});
    while (!boxes->isEnded()) boxes->nextMessageCallback();
    frame();
    EXPECT_EQ(boxes->getGroupKey(), "tutorial.city_shop_tab");
    touch(shop->getWindow()->getTabNode(2));
    frame();
    // With the lesson running, choosing a tab sends the hook once; with the lesson cleared it
    // sends none.
    EXPECT_EQ(bus->count(util::ScriptRunner::kCallEvent), 1);
    EXPECT_EQ(boxes->getGroupKey(), "tutorial.city_shop_buy");
    // The tutorial must stay open while the buying lines are still on screen, so that a lesson
    // broken off here is not stored as done.
    EXPECT_FALSE(model::_UserTutorial::isClear(Scene::kTutorialCityShop));
    while (!boxes->isEnded()) boxes->nextMessageCallback();
    frame(3);
    EXPECT_TRUE(model::_UserTutorial::isClear(Scene::kTutorialCityShop));
    EXPECT_FALSE(util::ScriptRunner::shared()->isRunning());
}

}  // namespace
}  // namespace shoptest
