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
        previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
        data_ = std::make_unique<testsupport::TempDir>("alchemy-scripts-audit");
        platform::FileUtils::shared().setWritablePath(data_->str() + "/");
        const platform::Size frame = GetParam();
        audit_ = std::make_unique<UiAudit>(static_cast<int>(frame.width), static_cast<int>(frame.height));
        audit_->setScreenshotFolder(testsupport::binaryDir() / "test-output" / "scripts_audit");
        platform::TextureCache::shared().removeAllTextures();
        platform::Director::getInstance().reset();
        view_ = platform::View::create(frame, 4096);
        platform::Director::getInstance().setView(view_.get());
        delegate_ = std::make_unique<AppDelegate>(testsupport::assetsDir().string());
        platform::Application::getInstance().setDelegate(delegate_.get());
        ASSERT_TRUE(platform::Application::getInstance().launch());
        step();
        ASSERT_TRUE(scene::SceneChangeRequest::post("alchemy"));
        step(4);
        screen_ = platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene());
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        event::EventManager::sharedManager()->removeListener(util::ScriptRunner::shared());
        util::ScriptRunner::shared()->cleanup();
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
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60);
    }

    std::unique_ptr<platform::AudioEngine> previousAudio_;
    std::unique_ptr<testsupport::TempDir> data_;
    std::unique_ptr<UiAudit> audit_;
    platform::RefPtr<platform::View> view_;
    std::unique_ptr<AppDelegate> delegate_;
    scene::AlchemyScene* screen_ = nullptr;
};

TEST_P(MenuHighlightAudit, AScriptPointingAtAMenuButtonLeavesEveryControlReachable) {
    const std::string frame =
        std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    const std::size_t before = screen_->getChildrenCount();
    ASSERT_TRUE(util::ScriptRunner::shared()->runText("highlight", "function main() changeScene(IndexMyShop) end"));
    step(2);
    ASSERT_EQ(screen_->getChildrenCount(), before + 1) << "the highlight was not added";
    EXPECT_EQ(platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene()), screen_)
        << "pointing at a button must not change the screen";
    for (const UiAudit::Failure& f : audit_->run("alchemy " + frame + ": menu highlight over my shop"))
        ADD_FAILURE() << f.check << " " << f.node << " " << f.detail;
}

TEST_P(MenuHighlightAudit, BrokenScriptsLeaveTheScreenUsable) {
    const std::string frame =
        std::to_string(static_cast<int>(GetParam().width)) + "x" + std::to_string(static_cast<int>(GetParam().height));
    const char* scripts[] = {"function main() while true do end end", "function main() notThere() end",
                             "function main() error('broken') end", "function main("};
    for (const char* text : scripts) util::ScriptRunner::shared()->runText("broken", text);
    step(2);
    EXPECT_EQ(platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene()), screen_);
    for (const UiAudit::Failure& f : audit_->run("alchemy " + frame + ": after broken scripts"))
        ADD_FAILURE() << f.check << " " << f.node << " " << f.detail;
    // The screen still answers a tap: the compound list opens.
    ASSERT_NE(screen_->getAllButton(), nullptr);
    platform::TestHarness::tap(screen_->getAllButton());
    step(2);
    EXPECT_NE(screen_->getCompoundList(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, MenuHighlightAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)));

}  // namespace
