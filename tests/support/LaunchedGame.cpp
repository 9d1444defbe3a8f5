#include "LaunchedGame.h"

#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Model/GlobalEntity.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChangeRequest.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "UiAudit.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace testsupport {

LaunchedGame::LaunchedGame() = default;

LaunchedGame::~LaunchedGame() { stop(); }

bool LaunchedGame::start(const TempDir& dataFolder, const platform::Size& frame, bool withAudit) {
    previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    started_ = true;
    platform::FileUtils::shared().setWritablePath(dataFolder.str() + "/");
    if (withAudit) audit_ = std::make_unique<UiAudit>(static_cast<int>(frame.width), static_cast<int>(frame.height));
    platform::TextureCache::shared().removeAllTextures();
    platform::Director::getInstance().reset();
    view_ = platform::View::create(frame, 4096);
    platform::Director::getInstance().setView(view_.get());
    delegate_ = std::make_unique<AppDelegate>(assetsDir().string());
    platform::Application::getInstance().setDelegate(delegate_.get());
    const bool launched = platform::Application::getInstance().launch();
    EXPECT_TRUE(launched);
    step();
    return launched;
}

platform::Scene* LaunchedGame::open(const std::string& name) {
    EXPECT_TRUE(scene::SceneChangeRequest::post(name)) << name;
    step(4);
    return platform::Director::getInstance().getRunningScene();
}

void LaunchedGame::stop() {
    if (!started_) return;
    started_ = false;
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
    view_ = nullptr;
    platform::AudioEngine::setShared(std::move(previousAudio_));
}

void LaunchedGame::step(int frames) {
    for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60);
}

void LaunchedGame::tap(const platform::Node* node) {
    ASSERT_NE(node, nullptr);
    platform::TestHarness::tap(node);
    step(2);
}

platform::ControlButton* LaunchedGame::buttonTitled(platform::Node* root, const std::string& title) {
    if (!root) return nullptr;
    if (auto* button = platform::dyncast<platform::ControlButton>(root))
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    for (const auto& child : root->getChildren())
        if (platform::ControlButton* found = buttonTitled(child.get(), title)) return found;
    return nullptr;
}

}  // namespace testsupport
