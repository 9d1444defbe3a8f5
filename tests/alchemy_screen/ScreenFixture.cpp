/*
 * Surrounds a screen test with replaceable process-wide state and offers helpers to look at the
 * result. SetUp swaps in a recording audio engine and points the writable path at a temporary
 * folder shared by the whole process; TearDown clears the director, hooks, event bus and entities.
 * A Recorder subscribed to bus keys appends what it hears to one list, which its queries then
 * filter.
 */
#include "ScreenFixture.h"

#include <cstdlib>
#include <random>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Model/GlobalEntity.h"
#include "Scene/AlchemyScene.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/Values.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ControlButton.h"

namespace alchemyscreen {

namespace fs = std::filesystem;

const fs::path& dataFolder() {
    static const fs::path* folder = [] {
        std::random_device random;
        // The path is static so that the exit handler, which may not capture anything, can reach
        // it, and it is never deleted, so it is still valid when that handler runs.
        static const fs::path* made =
            new fs::path(fs::temp_directory_path() / ("alchemy-screen-" + std::to_string(random())));
        fs::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            // The error code overload keeps a failed removal from throwing out of an exit handler,
            // which would terminate the process.
            fs::remove_all(*made, ignored);
        });
        return made;
    }();
    return *folder;
}

fs::path outputFolder() {
    const fs::path out = testsupport::binaryDir() / "test-output" / "alchemy_screen";
    fs::create_directories(out);
    return out;
}

platform::ControlButton* findButtonTitled(platform::Node* root, const std::string& title) {
    if (!root) return nullptr;
    if (auto* button = platform::dyncast<platform::ControlButton>(root)) {
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    }
    // A button with another title is searched too, since its own children may hold the match.
    for (const auto& child : root->getChildren()) {
        if (platform::ControlButton* found = findButtonTitled(child.get(), title)) return found;
    }
    return nullptr;
}

platform::RefPtr<Recorder> Recorder::make() { return platform::makeRef<Recorder>(); }

void Recorder::listen(const char* key) { event::EventManager::sharedManager()->addListener(key, this); }

// Events without an integer are left out, so this can be shorter than count: payloads 5, none and
// 0 give {5, 0} here and 3 there.
std::vector<int> Recorder::numbers(const std::string& key) const {
    std::vector<int> out;
    for (const Heard& h : heard)
        if (h.key == key && h.hasNumber) out.push_back(h.number);
    return out;
}

int Recorder::count(const std::string& key) const {
    int n = 0;
    for (const Heard& h : heard) n += h.key == key ? 1 : 0;
    return n;
}

void Recorder::onEvent(event::Event* event) {
    auto* number = platform::dyncast<platform::Integer>(event->getObject());
    heard.push_back(Heard{event->getKey(), number != nullptr, number ? number->getValue() : 0});
}

void ScreenTest::SetUp() {
    previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    platform::FileUtils::shared().setWritablePath(dataFolder().string() + "/");
}

void ScreenTest::TearDown() {
    platform::Director::getInstance().reset();
    scene::LoadingScene::currentScene = nullptr;
    scene::SceneFactory::restoreDefaults();
    scene::AlchemyScene::setHooks({});
    event::EventManager::sharedManager()->removeQueue();
    event::EventManager::sharedManager()->removeAllListener();
    model::GlobalEntity::removeAllObjects();
    // The earlier engine goes back last, so a sound played during the steps above still reaches
    // the recording one.
    platform::AudioEngine::setShared(std::move(previousAudio_));
}

void ScreenTest::step(int frames) {
    for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60);
}

}  // namespace alchemyscreen
