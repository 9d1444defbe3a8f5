/*
 * Plays one whole alchemy in the real application, from an empty data folder to the finished
 * items. The fixture prepares an offscreen renderer, a clean director and a view; the test then
 * launches the application, asks for the alchemy scene and taps its way through list, window,
 * number pad and effect. At each stage it checks the widgets and writes a numbered picture, and at
 * the end it reads the database to see what was used, made and earned. The stages depend on each
 * other, and frames must be stepped after each tap before the result is read.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Model/_User.h"
#include "Model/_UserCompound.h"
#include "Model/_UserItem.h"
#include "Model/_UserTutorial.h"
#include "Scene/AlchemyScene.h"
#include "Scene/SceneChangeRequest.h"
#include "ScreenFixture.h"
#include "TestPaths.h"
#include "UI/AlchemyEffect.h"
#include "UI/AlchemyWindow.h"
#include "UI/NumPad.h"
#include "UI/TabLabel.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace alchemyscreen {
namespace {

namespace fs = std::filesystem;
using platform::TestHarness;

// Two different ids: 31 is the item that is made, used in item_id queries, while 1 is the compound
// that makes it, used to find the list entry. Item 1 in the queries below is a material, not this
// compound.
constexpr int kHealingSalve = 31;
constexpr int kHealingSalveCompound = 1;

class AlchemyPlaythrough : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        renderer_ = platform::SceneRenderer::createOffscreen(320, 480);
        // The texture cache and the director are shared by the whole process, so what an earlier
        // test left in them is cleared before this test's view goes in.
        platform::TextureCache::shared().removeAllTextures();
        platform::Director::getInstance().reset();
        view_ = platform::View::create(platform::Size(320, 480), 1024);
        platform::Director::getInstance().setView(view_.get());
    }
    void TearDown() override {
        // The application has only a raw pointer to the delegate, so it is terminated while the
        // delegate still exists. In the same way the director gives up the view before the fixture
        // releases it. The base class goes last, mirroring SetUp().
        platform::Application::getInstance().terminate();
        delegate_.reset();
        platform::Director::getInstance().setView(nullptr);
        renderer_.reset();
        ScreenTest::TearDown();
    }

    // Each picture is looked at by people; the test only makes sure one was written.
    void shoot(const std::string& name) {
        // Draws the running scene as it stands without advancing it, so callers step first. A
        // picture of the same name in the output folder is the one that gets checked.
        ASSERT_NE(renderer_, nullptr);
        renderer_->draw(platform::Director::getInstance().getRunningScene());
        const fs::path file = outputFolder() / (name + ".png");
        ASSERT_TRUE(renderer_->saveScreenshot(file.string())) << file;
        EXPECT_GT(fs::file_size(file), 0u) << file;
    }

    // Null when some other scene is running, which is how the test notices that the scene change
    // did not happen.
    scene::AlchemyScene* runningAlchemy() const {
        return platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene());
    }

    std::unique_ptr<platform::SceneRenderer> renderer_;
    std::unique_ptr<AppDelegate> delegate_;
    platform::RefPtr<platform::View> view_;
};

// A new player makes the first Healing Salve from the seeded materials: two makes, the lowest
// pieces, the effect skipped. Qualities 30, 45 (leaf), 35, 50 (root), 40, 40 (water) average 40.
TEST_F(AlchemyPlaythrough, NewPlayerMakesTwoHealingSalves) {
    // Checked before the launch, which fills the folder. The exact counts and qualities below hold
    // only for a freshly seeded player.
    ASSERT_TRUE(fs::is_empty(dataFolder())) << "the run starts from an empty data folder";
    delegate_ = std::make_unique<AppDelegate>(testsupport::assetsDir().string());
    platform::Application& app = platform::Application::getInstance();
    app.setDelegate(delegate_.get());
    ASSERT_TRUE(app.launch());
    step();
    ASSERT_EQ(model::_UserItem::count("item_id = %d", 1), 3) << "the new player's seed ran";
    ASSERT_FALSE(model::_UserTutorial::isClear(model::_Compound::kFirstAlchemyTutorial));
    const model::_User::ptr before = model::_User::get();
    ASSERT_TRUE(before);
    // Copied into a plain int, so the comparison at the end uses the old value even if the record
    // itself is updated.
    const int expBefore = before->alchemy_exp;

    // Listening starts before the scene change is posted, so hooks sent while the screen is being
    // entered are recorded too.
    auto recorder = Recorder::make();
    recorder->listen(scene::AlchemyScene::kScriptHookEvent);
    recorder->listen("HeaderLayer::update_header");
    ASSERT_TRUE(scene::SceneChangeRequest::post("alchemy"));
    step(4);
    scene::AlchemyScene* screen = runningAlchemy();
    ASSERT_NE(screen, nullptr) << "running: " << platform::Director::getInstance().getRunningScene()->getKindName();
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeNone);
    shoot("1_alchemy_screen");

    ASSERT_NE(screen->getAllButton(), nullptr);
    TestHarness::tap(screen->getAllButton());
    step();
    ASSERT_EQ(screen->getMode(), scene::AlchemyScene::kModeCompoundList);
    myui::TabWindow* list = screen->getCompoundList();
    ASSERT_NE(list, nullptr);
    // The seed's recipe teaches food, goods and other compounds; food is the first tab.
    EXPECT_EQ(list->getShowIndex(), 2);
    myui::TabLabel* goodsTab = list->getTabNode(3);
    ASSERT_NE(goodsTab, nullptr);
    TestHarness::tap(goodsTab);
    step();
    ASSERT_EQ(list->getShowIndex(), 3);
    myui::TapItem* salve = nullptr;
    const myui::TabWindow::ItemMap entries = list->getItems();
    // at() throws if the goods tab is absent, so a missing tab ends the test instead of passing as
    // an empty one.
    for (const auto& entry : entries.at(3)) {
        auto* item = platform::dyncast<myui::TapItem>(entry.get());
        if (item && item->getId() == kHealingSalveCompound) salve = item;
    }
    ASSERT_NE(salve, nullptr) << "the goods tab lists the Healing Salve";
    ASSERT_NE(salve->getButton(), nullptr) << "the visible entry is set up";
    EXPECT_TRUE(salve->getButton()->isEnabled());
    shoot("2_compound_list");

    TestHarness::tap(salve->getButton());
    step();
    ASSERT_EQ(screen->getMode(), scene::AlchemyScene::kModeAlchemyWindow);
    myui::AlchemyWindow* window = screen->getAlchemyWindow();
    ASSERT_NE(window, nullptr);
    // One make takes one piece of each of three materials and the player holds three of each, so
    // three makes are possible.
    EXPECT_EQ(window->getMaxNum(), 3);
    // No piece has been chosen yet, so the alchemy cannot be started.
    EXPECT_FALSE(window->getOkButton()->isEnabled());
    shoot("3_alchemy_window");

    TestHarness::tap(window->getMakeNumButton());
    step();
    // The window has no getter in use here for its pad, so the pad is looked for among the
    // window's direct children, where it sits while open.
    myui::NumPad* pad = nullptr;
    for (const auto& child : window->getChildren())
        if (auto* p = platform::dyncast<myui::NumPad>(child.get())) pad = p;
    ASSERT_NE(pad, nullptr) << "the make-number button opens the pad";
    platform::ControlButton* two = findButtonTitled(pad, "2");
    platform::ControlButton* ok = findButtonTitled(pad, "OK");
    ASSERT_NE(two, nullptr);
    ASSERT_NE(ok, nullptr);
    TestHarness::tap(two);
    step();
    shoot("4_number_pad");
    TestHarness::tap(ok);
    step();
    // The pad's OK passes the number on to the window, its button title and the material windows:
    // two makes at one piece each need 2 pieces.
    EXPECT_EQ(window->getNum(), 2);
    EXPECT_EQ(window->getMakeNumButton()->getTitleForState(platform::ControlState::Normal), "Makes: 2");
    EXPECT_EQ(window->getMaterialWindow(1)->getNeedNum(), 2);

    TestHarness::tap(window->getLowButton());
    step();
    ASSERT_TRUE(window->isEnough());
    EXPECT_TRUE(window->getOkButton()->isEnabled());
    // Six pieces, two of each material: 30 + 45 + 35 + 50 + 40 + 40 = 240, and 240 / 6 = 40 with
    // nothing to round.
    EXPECT_EQ(window->calcAfterQuality(), 40);
    shoot("5_materials_selected");

    TestHarness::tap(window->getOkButton());
    step();
    myui::AlchemyEffect* effect = window->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getQualityLabel()->getString(), "40");
    EXPECT_EQ(effect->getNumLabel()->getString(), "x2");
    EXPECT_NE(effect->getNewIcon(), nullptr) << "the first make keeps the new mark";
    // The data changed when the alchemy started, before anything of the effect was seen.
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kHealingSalve), 2);
    step(30);
    shoot("6_effect");
    platform::ControlButton* skip = findButtonTitled(effect, "Skip");
    ASSERT_NE(skip, nullptr);
    TestHarness::tap(skip);
    step();
    shoot("7_effect_skipped");
    // The shown result stays for a while and then closes without a tap, so time has to pass before
    // the window is gone.
    TestHarness::stepSeconds(2.5);
    EXPECT_EQ(screen->getAlchemyWindow(), nullptr) << "the finished effect closes the window";
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeCompoundList);
    EXPECT_GE(recorder->count("HeaderLayer::update_header"), 1);
    shoot("8_back_to_the_list");

    const model::_UserItem::list made = model::_UserItem::find("item_id = %d", kHealingSalve);
    ASSERT_EQ(made.size(), 2u);
    for (const auto& piece : made) EXPECT_EQ(piece->quality, 40);
    // The lowest piece of each material was used; the rest stays.
    for (int itemId : {1, 2, 3}) EXPECT_EQ(model::_UserItem::count("item_id = %d", itemId), 1) << itemId;
    // The highest of each three is what remains: 30 and 45 used leave 60, 35 and 50 leave 55, and
    // 40 and 40 leave 70. Checking the quality as well as the count shows that the right pieces
    // were taken.
    EXPECT_EQ(model::_UserItem::count("item_id = 1 AND quality = 60"), 1);
    EXPECT_EQ(model::_UserItem::count("item_id = 2 AND quality = 55"), 1);
    EXPECT_EQ(model::_UserItem::count("item_id = 3 AND quality = 70"), 1);
    // isNew() is asked with the id of the made item, not with the compound's.
    EXPECT_FALSE(model::_UserCompound::isNew(kHealingSalve));
    EXPECT_TRUE(model::_UserTutorial::isClear(model::_Compound::kFirstAlchemyTutorial));
    // Each make earns 10 experience, so two makes add 20 to the value read before.
    EXPECT_EQ(model::_User::get()->alchemy_exp, expBefore + 2 * 10);
    // The tutorial hooks of the first make: list entry, window, material selection, start.
    EXPECT_FALSE(recorder->numbers(scene::AlchemyScene::kScriptHookEvent).empty());
    const std::vector<int> hooks = recorder->numbers(scene::AlchemyScene::kScriptHookEvent);
    EXPECT_EQ(hooks.back(), -3) << "the start reports -3 while the first alchemy is pending";
}

}  // namespace
}  // namespace alchemyscreen
