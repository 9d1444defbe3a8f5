/*
 * Checks how the application delegate picks a resolution for a screen and how it carries a launch
 * through to the end. The choice is first tested as a pure calculation, then through the view,
 * director, file search paths and global entity it is applied to. The launch test swaps in a
 * recording audio engine and steps the director by hand, so frames and audio calls can be compared
 * exactly. These objects are shared by the whole process, so each test that changes them resets
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Manager/SoundManager.h"
#include "Model/GlobalEntity.h"
#include "Model/_User.h"
#include "ShellData.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"

namespace {

using platform::Size;

TEST(ResolutionTest, ChoiceTable) {
    struct Case {
        Size frame;
        int maxTexture;
        const char* folder;
        float scale;
        Size design;
        int displayHeight;
    };
    // The expected design is 320 wide with a height of 320 times the frame's height over width,
    // rounded down, and at least 480: 1080x2400 gives 711.1, so 711, while 1536x2048 gives 426.7
    // and is raised to 480. The large folder needs both a frame wider than 320 and a texture limit
    // above 1024 in these rows. The display height is 568 for the 640x1136 frames alone; 720x1280
    // has the same design but expects 480.
    const std::vector<Case> cases = {
        {{640, 1136}, 4096, "resources-large", 2, {320, 568}, 568},
        {{640, 960}, 2048, "resources-large", 2, {320, 480}, 480},   // ratio exactly 1.5
        {{720, 1280}, 2048, "resources-large", 2, {320, 568}, 480},  // floor(568.9)
        {{320, 480}, 4096, "resources-small", 1, {320, 480}, 480},
        {{321, 480}, 2048, "resources-large", 2, {320, 480}, 480},
        {{640, 960}, 1024, "resources-small", 1, {320, 480}, 480},
        {{1536, 2048}, 1024, "resources-small", 1, {320, 480}, 480},
        {{640, 1136}, 1024, "resources-small", 1, {320, 568}, 568},
        {{1136, 640}, 4096, "resources-large", 2, {320, 480}, 480},   // landscape keeps the design
        {{1080, 2400}, 4096, "resources-large", 2, {320, 711}, 480},
    };
    for (const Case& c : cases) {
        // Names the row in any failure message, since all rows share the same assertions.
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height) + " tex " +
                     std::to_string(c.maxTexture));
        const AppDelegate::Resolution r = AppDelegate::chooseResolution(c.frame, c.maxTexture, 1);
        EXPECT_EQ(r.folder, c.folder);
        EXPECT_FLOAT_EQ(r.contentScaleFactor, c.scale);
        EXPECT_EQ(r.designSize, c.design);
        EXPECT_EQ(r.displayHeight, c.displayHeight);
    }
    // The factor doubles whatever the director had.
    EXPECT_FLOAT_EQ(AppDelegate::chooseResolution({640, 960}, 2048, 1.5f).contentScaleFactor, 3.0f);
}

TEST(ResolutionTest, AppliedToTheViewDirectorAndFiles) {
    platform::Director& director = platform::Director::getInstance();
    director.reset();
    platform::RefPtr<platform::View> view = platform::View::create(Size(640, 1136), 4096);
    AppDelegate::applyResolution(view.get(), "/opt/game/assets");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 568));
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_EQ(platform::FileUtils::shared().getSearchPaths(),
              (std::vector<std::string>{"/opt/game/assets/resources-large/"}));
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("display_4inch_height"), 568);

    // The scale factor builds on the director's current one, so the 2 left by the first half must
    // be cleared before 1 can be expected below.
    director.reset();
    view = platform::View::create(Size(320, 480), 1024);
    AppDelegate::applyResolution(view.get(), "");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 480));
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.0f);
    // An empty asset root must give a relative path, without a leading slash.
    EXPECT_EQ(platform::FileUtils::shared().getSearchPaths(), (std::vector<std::string>{"resources-small/"}));
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("display_4inch_height"), 480);
    director.reset();
    model::GlobalEntity::removeAllObjects();
}

/// A whole launch on the small start-up data, with a recording audio engine.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<platform::RecordingAudioEngine>();
        // A borrowed pointer: the shared slot owns the engine from the next line on, and the
        // pointer is valid until TearDown puts the previous engine back.
        engine = recording.get();
        previous_ = platform::AudioEngine::setShared(std::move(recording));
        // Another test of this process may have left music playing.
        manager::SoundManager::sharedManager()->stopBGM();
        assetRoot = shelltest::useStartUpData();
        platform::Director::getInstance().reset();
        view_ = platform::View::create(Size(640, 1136), 4096);
        platform::Director::getInstance().setView(view_.get());
    }
    void TearDown() override {
        // The test body has normally terminated the application already, so this relies on a
        // repeated terminate being accepted.
        platform::Application::getInstance().terminate();
        // The director must let go of the view before the fixture's own reference to it is
        // dropped.
        platform::Director::getInstance().setView(nullptr);
        event::EventManager::sharedManager()->removeAllListener();
        model::GlobalEntity::removeAllObjects();
        platform::AudioEngine::setShared(std::move(previous_));
    }

    platform::RecordingAudioEngine* engine = nullptr;
    std::filesystem::path assetRoot;

private:
    platform::RefPtr<platform::View> view_;
    std::unique_ptr<platform::AudioEngine> previous_;
};

TEST_F(LaunchTest, LaunchBackgroundForegroundAndEnd) {
    auto delegate = std::make_unique<AppDelegate>(assetRoot.string());
    platform::Application& app = platform::Application::getInstance();
    app.setDelegate(delegate.get());
    ASSERT_TRUE(app.launch());

    platform::Director& director = platform::Director::getInstance();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getWinSize(), Size(320, 568));
    EXPECT_TRUE(model::_User::get()) << "the first start creates the player record";
    EXPECT_EQ(model::GlobalEntity::getIntegerObject("cityId"), 1);
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount("bgm_start"), 1u);
    // The running scene is checked only after one frame has been stepped by hand.
    director.step(1.0f / 60);
    ASSERT_NE(director.getRunningScene(), nullptr);
    EXPECT_STREQ(director.getRunningScene()->getKindName(), "InitializeScene");

    // Drops the calls recorded during launch, so the list below holds just what entering the
    // background caused.
    engine->clearCalls();
    app.enterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(engine->ops(), (std::vector<std::string>{"pauseAllEffects"})) << "no music was started";
    const auto frames = director.getTotalFrames();
    director.step(1.0f / 60);
    EXPECT_EQ(director.getTotalFrames(), frames) << "the frame loop is stopped";

    engine->clearCalls();
    app.enterForeground();
    EXPECT_TRUE(director.isAnimating());
    // Unlike the pause, which leaves out music that never started, the resume is expected to
    // address both music and effects.
    EXPECT_EQ(engine->ops(), (std::vector<std::string>{"resumeBackgroundMusic", "resumeAllEffects"}));

    app.terminate();
    delegate.reset();
    // Still readable here because the shared slot keeps the engine alive until TearDown.
    EXPECT_TRUE(engine->isShutDown());
}

}  // namespace
