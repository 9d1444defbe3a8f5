/*
 * Walks the shop through its states in one long visit and audits the screen at each stop, once for
 * every frame size. The steps depend on each other: the number pad leads to the confirmation, and
 * the confirmation to the thanks. Frames are run before each audit so that the screen has time to
 * change, and the message boxes are read to the end before the list is used.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "Layer/InfoDialogLayer.h"
#include "Manager/MessageBoxManager.h"
#include "Scene/ShopScene.h"
#include "ShopFixture.h"
#include "TestPaths.h"
#include "UI/NumPad.h"
#include "UI/TabLabel.h"
#include "UiAudit.h"
#include "Util/ScriptRunner.h"

namespace shoptest {
namespace {

class ShopAuditTest : public ShopTest, public ::testing::WithParamInterface<platform::Size> {};

// Stops after ten presses, so messages that never end cannot hang the test.
void readToTheEnd() {
    manager::MessageBoxManager* boxes = manager::MessageBoxManager::sharedManager();
    for (int i = 0; i < 10 && !boxes->isEnded(); ++i) boxes->nextMessageCallback();
}

TEST_P(ShopAuditTest, EveryStateOfTheShopIsReachableAndReadable) {
    const platform::Size size = GetParam();
    testsupport::UiAudit audit(static_cast<int>(size.width), static_cast<int>(size.height));
    audit.setScreenshotFolder(testsupport::binaryDir() / "test-output" / "shop");
    restartAt(size);
    // Set after the restart, which empties the player tables. With 110 G the recipe at 120 is out
    // of reach, while two Clear Water at 10 each can be paid for.
    setMoney(110);

    scene::ShopScene* shop = enterShop(1);
    frame(30);
    EXPECT_UI_AUDIT(audit, "shop: the shopkeeper's welcome");
    readToTheEnd();
    frame(30);
    EXPECT_UI_AUDIT(audit, "shop: materials");
    touch(shop->getWindow()->getTabNode(5));
    frame(5);
    EXPECT_UI_AUDIT(audit, "shop: other, a recipe out of reach");
    touch(shop->getWindow()->getTabNode(1));
    frame(5);

    tap(entry(shop, 2));
    frame(30);
    ASSERT_NE(shop->getNumPad(), nullptr);
    EXPECT_UI_AUDIT(audit, "shop: number pad");
    shop->getNumPad()->setNum(2);
    shop->getNumPad()->onFinish();
    frame(30);
    ASSERT_NE(shop->getConfirmDialog(), nullptr);
    EXPECT_UI_AUDIT(audit, "shop: confirmation");
    shop->getConfirmDialog()->onOk();
    frame(30);
    EXPECT_UI_AUDIT(audit, "shop: bought, the shopkeeper's thanks");
    readToTheEnd();
    frame(30);

    // The first visit's lesson over the list.
    std::ifstream file(testsupport::sourceDir() / "content/scripts/city_shop_tutorial_one.lua");
    std::stringstream script;
    script << file.rdbuf();
    // Passing false keeps enterShop from marking the lesson as cleared; the lesson audited here is
    // started by the runText call that follows.
    shop = enterShop(1, false);
    ASSERT_TRUE(util::ScriptRunner::shared()->runText(scene::ShopScene::kTutorialScript, script.str()));
    frame(30);
    EXPECT_UI_AUDIT(audit, "shop: first-visit lesson");
    util::ScriptRunner::shared()->cleanup();
}

// Both sizes are 640 wide, so the height alone gives each case a unique name, 960 or 1136.
INSTANTIATE_TEST_SUITE_P(Frames, ShopAuditTest,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.height)); });

}  // namespace
}  // namespace shoptest
