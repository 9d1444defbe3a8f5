// The screen shown for an unusable save, as a player meets it at the two phone frames: it passes
// the UI audit with both of its choices, and each choice does what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Model/GlobalEntity.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneFactory.h"
#include "Scene/StartupErrorScene.h"
#include "TestPaths.h"
#include "UiAudit.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace {

namespace fs = std::filesystem;
using testsupport::UiAudit;

// The database connections live for the process, so every test here shares one data folder.
const testsupport::TempDir& dataFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("alchemy-startup-audit");
    return *folder;
}

layer::InfoDialogLayer* frontDialog() {
    layer::InfoDialogLayer* found = nullptr;
    for (const auto& child : platform::Director::getInstance().getRunningScene()->getChildren())
        if (auto* dialog = platform::dyncast<layer::InfoDialogLayer>(child.get())) found = dialog;
    return found;
}

class StartupErrorAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
        platform::FileUtils::shared().setWritablePath(dataFolder().str() + "/");
        std::ofstream(dataFolder().path() / "game.sqlite3", std::ios::binary) << std::string(3000, 'x');
        const platform::Size frame = GetParam();
        audit_ = std::make_unique<UiAudit>(static_cast<int>(frame.width), static_cast<int>(frame.height));
        audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "startup_audit");
        platform::TextureCache::shared().removeAllTextures();
        platform::Director::getInstance().reset();
        view_ = platform::View::create(frame, 4096);
        platform::Director::getInstance().setView(view_.get());
        delegate_ = std::make_unique<AppDelegate>(testsupport::assetsDir().string());
        platform::Application::getInstance().setDelegate(delegate_.get());
        ASSERT_TRUE(platform::Application::getInstance().launch());
        step(2);
        screen_ = platform::dyncast<scene::StartupErrorScene>(platform::Director::getInstance().getRunningScene());
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        platform::Application::getInstance().terminate();
        delegate_.reset();
        platform::Director::getInstance().reset();
        platform::Director::getInstance().setView(nullptr);
        scene::LoadingScene::currentScene = nullptr;
        scene::SceneFactory::restoreDefaults();
        event::EventManager::sharedManager()->removeQueue();
        event::EventManager::sharedManager()->removeAllListener();
        model::GlobalEntity::removeAllObjects();
        audit_.reset();
        platform::AudioEngine::setShared(std::move(previousAudio_));
        // The next test starts on a damaged save again: the connection a new game opened goes.
        manager::DataManager::sharedManager()->setAsideGameData();
        for (const auto& entry : fs::directory_iterator(dataFolder().path()))
            if (entry.path().filename().string().find("damaged") != std::string::npos) fs::remove(entry.path());
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60);
    }

    std::unique_ptr<platform::AudioEngine> previousAudio_;
    std::unique_ptr<UiAudit> audit_;
    platform::RefPtr<platform::View> view_;
    std::unique_ptr<AppDelegate> delegate_;
    scene::StartupErrorScene* screen_ = nullptr;
};

TEST_P(StartupErrorAudit, NewGameStartsTheSplashOnAFreshSave) {
    EXPECT_UI_AUDIT(*audit_, "start-up error: damaged save");
    EXPECT_EQ(screen_->getKeptName(), "game.sqlite3.damaged-1");
    layer::InfoDialogLayer* dialog = frontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getOkButton(), nullptr);
    platform::TestHarness::tap(dialog->getOkButton());
    step(2);
    EXPECT_STREQ(platform::Director::getInstance().getRunningScene()->getKindName(), "InitializeScene");
    EXPECT_TRUE(fs::is_regular_file(dataFolder().path() / "game.sqlite3"));
    EXPECT_FALSE(platform::Application::getInstance().isQuitRequested());
}

TEST_P(StartupErrorAudit, QuitAsksTheHostToEndTheRun) {
    layer::InfoDialogLayer* dialog = frontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    platform::TestHarness::tap(dialog->getCancelButton());
    step();
    EXPECT_TRUE(platform::Application::getInstance().isQuitRequested());
    EXPECT_FALSE(fs::exists(dataFolder().path() / "game.sqlite3")) << "no new game was started";
}

INSTANTIATE_TEST_SUITE_P(Frames, StartupErrorAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
