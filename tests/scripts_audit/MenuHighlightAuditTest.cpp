/*
 * Starts the game in a temporary directory, moves it to the alchemy screen and runs short script
 * texts there through the shared ScriptRunner, once for each frame size. One test expects the
 * script to add a highlight to the screen, the other feeds in scripts that cannot end normally.
 * Both then require the same scene object to be running still, and turn each failure the UI audit
 * returns into a test failure. The runner and the event manager are shared by the process, so
 * tear-down detaches and cleans up the runner before it stops the launch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Model/GlobalEntity.h"
#include "Scene/AlchemyScene.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChangeRequest.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "AuditedLaunch.h"
#include "UiAudit.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace {

using testsupport::UiAudit;

// A fresh game at one device frame, on the alchemy screen a new player meets first.
class MenuHighlightAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        data_ = std::make_unique<testsupport::TempDir>("alchemy-scripts-audit");
        ASSERT_TRUE(launch_.start(GetParam(), data_->path(), testsupport::binaryDir() / "test-output" / "scripts_audit"));
        step();
        ASSERT_TRUE(scene::SceneChangeRequest::post("alchemy"));
        step(4);
        // The cast gives null when another scene is running, so the assert below ends the test
        // before a body can use screen_.
        screen_ = platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene());
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        // The shared runner outlives this fixture. Without this, it would stay registered as a
        // listener when the next test starts its own launch.
        event::EventManager::sharedManager()->removeListener(util::ScriptRunner::shared());
        util::ScriptRunner::shared()->cleanup();
        launch_.stop();
    }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }

    std::unique_ptr<testsupport::TempDir> data_;
    testsupport::AuditedLaunch launch_;
    scene::AlchemyScene* screen_ = nullptr;
};

TEST_P(MenuHighlightAudit, AScriptPointingAtAMenuButtonLeavesEveryControlReachable) {
    const std::string frame =
        std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    // Counted before the script runs, so that "before + 1" proves a net gain of one direct child
    // of the scene.
    const std::size_t before = screen_->getChildrenCount();
    ASSERT_TRUE(util::ScriptRunner::shared()->runText("highlight", "function main() changeScene(IndexMyShop) end"));
    step(2);
    ASSERT_EQ(screen_->getChildrenCount(), before + 1) << "the highlight was not added";
    EXPECT_EQ(platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene()), screen_)
        << "pointing at a button must not change the screen";
    for (const UiAudit::Failure& f : launch_.audit().run("alchemy " + frame + ": menu highlight over my shop"))
        ADD_FAILURE() << f.check << " " << f.node << " " << f.detail;
}

TEST_P(MenuHighlightAudit, BrokenScriptsLeaveTheScreenUsable) {
    const std::string frame =
        std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    // Four kinds of failure: a loop that never ends, a call to an undefined function, a raised
    // error and a text that does not parse. The test can only go on if runText returns from the
    // endless loop.
    const char* scripts[] = {"function main() while true do end end", "function main() notThere() end",
                             "function main() error('broken') end", "function main("};
    for (const char* text : scripts) util::ScriptRunner::shared()->runText("broken", text);
    step(2);
    EXPECT_EQ(platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene()), screen_);
    for (const UiAudit::Failure& f : launch_.audit().run("alchemy " + frame + ": after broken scripts"))
        ADD_FAILURE() << f.check << " " << f.node << " " << f.detail;
    // The screen still answers a tap: the compound list opens.
    ASSERT_NE(screen_->getAllButton(), nullptr);
    platform::TestHarness::tap(screen_->getAllButton());
    step(2);
    EXPECT_NE(screen_->getCompoundList(), nullptr);
}

// Each test runs twice; the first size gives the frame text "640x960" in the audit names.
INSTANTIATE_TEST_SUITE_P(Frames, MenuHighlightAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)));

}  // namespace
