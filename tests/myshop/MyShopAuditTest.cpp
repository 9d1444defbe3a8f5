// The shop as a player meets it at the two phone frames: the screen and every window and dialog it
// opens pass the UI audit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/MyShopSales.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserShopInfo.h"
#include "Scene/LoadingScene.h"
#include "Scene/MyShopScene.h"
#include "Scene/SceneChangeRequest.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "UI/TabLabel.h"
#include "AuditedLaunch.h"
#include "UiAudit.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace myshop {
namespace {

using platform::TestHarness;
using testsupport::UiAudit;

// The SQL in SetUp spells this id out as 30, so the two must change together.
constexpr int kGlassVial = 30;

// Created on first use and never deleted, so both frame sizes get the same folder, and with it the
// same database, and no destructor runs for it at exit.
const testsupport::TempDir& auditFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("alchemy-myshop-audit");
    return *folder;
}

class MyShopAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    // A failed launch is fatal here, so the test body is skipped, while TearDown still runs and
    // stops whatever was started.
    void SetUp() override {
        ASSERT_TRUE(launch_.start(GetParam(), auditFolder().path(),
                                  testsupport::binaryDir() / "test-output" / "myshop_audit"));
        step();
        // Both frames share the process's database: start each from an empty shop.
        marrowdin::Database& db = manager::DataManager::sharedManager()->getGameDataConnection();
        {
            marrowdin::Transaction clearing(db);
            for (const char* table : {"user_shop_item", "user_shop_item_category", "user_shop_sell_category"})
                db.dbExecQuery(std::string("DELETE FROM ") + table + ";");
            db.dbExecQuery("DELETE FROM user_item WHERE item_id = 30;");
            // The run for the other frame may have stocked and sold its vials. Removing them and
            // adding exactly five of quality 50 gives both runs the same pieces to choose from.
            for (int i = 0; i < 5; ++i)
                db.dbExecQuery("INSERT INTO user_item (user_id, item_id, quality, created_at, updated_at) "
                               "VALUES (1, 30, 50, 0, 0);");
            // The test ends with 30 sales and 20 visitors on this row, enough for level 2. Without
            // the reset, the second frame would open on a shop that already offers the level-up.
            db.dbExecQuery("UPDATE user_shop_info SET shop_level = 1, total_num = 0, total_visitor = 0, "
                           "total_price = 0, prev_sell_num = 0, prev_sell_price = 0, prev_visitor = 0;");
            clearing.commit();
        }
        // Records the screen already holds read the cleared rows again.
        db.reloadLiveRecords();
    }
    // The test moves the clock a day ahead, so system time is restored for whatever runs next in
    // this process.
    void TearDown() override {
        launch_.stop();
        platform::Clock::useSystemClock();
    }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }
    // A null node fails the test but returns only from this helper, so the body checks windows and
    // dialogs with its own assertions before using them. The two frames after the tap let a window
    // open or close before the next audit.
    void tap(const platform::Node* node) {
        ASSERT_NE(node, nullptr);
        TestHarness::tap(node);
        step(2);
    }
    // Null when the running scene is not the shop after four frames, which the caller has to
    // check.
    scene::MyShopScene* enterShop() {
        EXPECT_TRUE(scene::SceneChangeRequest::post("myshop"));
        step(4);
        return platform::dyncast<scene::MyShopScene>(platform::Director::getInstance().getRunningScene());
    }
    // Gives the first dialog among the screen's direct children, or null when none is open.
    layer::InfoDialogLayer* dialog(scene::MyShopScene* screen) const {
        for (const auto& child : screen->getChildren())
            if (auto* d = platform::dyncast<layer::InfoDialogLayer>(child.get())) return d;
        return nullptr;
    }

    testsupport::AuditedLaunch launch_;
};

// One long path through the shop, where each audit needs the state left by the steps before it:
// display without stock, then stock, then a day's sales, then an empty shop.
TEST_P(MyShopAudit, EveryStateOfTheShopPassesTheAudit) {
    scene::MyShopScene* screen = enterShop();
    ASSERT_NE(screen, nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop");

    tap(screen->getSetupItemButton());
    ASSERT_NE(screen->getTabWindow(), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: display window");
    for (int tab = 1; tab <= scene::MyShopScene::kCategories; ++tab) {
        tap(screen->getTabWindow()->getTabNode(tab));
        EXPECT_UI_AUDIT(launch_.audit(), "my shop: display window tab " + std::to_string(tab));
    }
    // The loop ends on the last tab, so the window is turned back to tab 3, where the vial is
    // listed.
    tap(screen->getTabWindow()->getTabNode(3));
    ASSERT_NE(screen->getTapItem(kGlassVial), nullptr);
    tap(screen->getTapItem(kGlassVial)->getButton());
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: display window, one on display");
    // The vial is now on display with no unit behind it, which is the shortage the next audit
    // wants to see on the main screen.
    tap(screen->getTabWindow()->getCancelButton());
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: not enough stock");

    tap(screen->getAddStockButton());
    ASSERT_NE(screen->getTabWindow(), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: stock window");
    tap(screen->getTapItem(kGlassVial)->getButton());
    ASSERT_NE(screen->getSelectWindow(), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: choose the units");
    // OK with nothing chosen would close the window without a question, so pieces are picked first
    // to reach the confirmation.
    screen->getSelectWindow()->autoSelectLow();
    tap(screen->getSelectWindow()->getOkButton());
    ASSERT_NE(dialog(screen), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: stock confirmation");
    tap(dialog(screen)->getOkButton());
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: stock window after stocking");
    tap(screen->getTabWindow()->getCancelButton());

    tap(screen->getCallButton());
    ASSERT_NE(dialog(screen), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: call customers");
    // Cancelling keeps the five units unsold, so that the report below has takings to show.
    tap(dialog(screen)->getCancelButton());

    // Five vials at 90 s each are gone after 450 s, so a day sells them all and the later call
    // finds nothing to sell.
    platform::Clock::advance(86400);
    tap(screen->getSellInfoButton());
    ASSERT_NE(screen->getSellInfo(), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: sales report with takings");
    tap(screen->getSellInfo()->getOkButton());
    ASSERT_EQ(screen->getSellInfo(), nullptr);

    tap(screen->getCallButton());
    ASSERT_NE(dialog(screen), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: nothing to sell");
    tap(dialog(screen)->getOkButton());

    {
        // 30 sales and 20 visitors are just what level 2 asks for. The row is saved without the
        // screen's knowledge, so updateBadge has to run before the level-up shows.
        model::_UserShopInfo::ptr shop = model::_UserShopInfo::get();
        shop->total_num = 30;
        shop->total_visitor = 20;
        shop.save();
    }
    screen->updateBadge();
    step();
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: level-up offered");
    tap(screen->getLevelupButton());
    ASSERT_NE(dialog(screen), nullptr);
    EXPECT_UI_AUDIT(launch_.audit(), "my shop: level-up");
    tap(dialog(screen)->getCancelButton());
}

INSTANTIATE_TEST_SUITE_P(PhoneFrames, MyShopAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const ::testing::TestParamInfo<platform::Size>& info) {
                             // Test names may hold only letters, digits and underscores. The casts
                             // keep a decimal point out of them: 640 by 1136 becomes 640x1136.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace myshop
