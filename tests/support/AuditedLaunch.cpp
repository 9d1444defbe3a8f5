/*
 * Launches the real application delegate under the UI audit and later undoes what the run left in
 * process-wide objects. The start puts the audio engine, file path, audit, view and delegate in
 * place before launching, since the launch runs on top of them. The stop ends the application
 * first and then clears the director, scenes, events and model objects, with the audio engine
 * handed back last.
 */
#include "AuditedLaunch.h"

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Model/GlobalEntity.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/TextureCache.h"

namespace testsupport {

// Both are defined here because the header only declares AppDelegate, and destroying its
// unique_ptr needs the full type.
AuditedLaunch::AuditedLaunch() = default;
AuditedLaunch::~AuditedLaunch() = default;

bool AuditedLaunch::start(const platform::Size& frame, const std::filesystem::path& writable,
                          const std::filesystem::path& screenshots) {
    previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    platform::FileUtils::shared().setWritablePath(writable.string() + "/");
    audit_ = std::make_unique<UiAudit>(static_cast<int>(frame.width), static_cast<int>(frame.height));
    audit_->setScreenshotFolder(screenshots);
    platform::TextureCache::shared().removeAllTextures();
    platform::Director::getInstance().reset();
    view_ = platform::View::create(frame, 4096);
    platform::Director::getInstance().setView(view_.get());
    delegate_ = std::make_unique<AppDelegate>(assetsDir().string());
    // The application gets a plain pointer; this object keeps ownership, so the delegate must live
    // until after terminate().
    platform::Application::getInstance().setDelegate(delegate_.get());
    return platform::Application::getInstance().launch();
}

void AuditedLaunch::stop() {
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
    // With no earlier engine to restore, the recording one stays installed.
    if (previousAudio_) platform::AudioEngine::setShared(std::move(previousAudio_));
}

void AuditedLaunch::step(int frames) {
    // Each step advances the director by a fixed 1/60 second, whatever the real time.
    for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60);
}

}  // namespace testsupport
