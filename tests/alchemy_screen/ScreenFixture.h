#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/RefPtr.h"

namespace platform {
class ControlButton;
class Node;
class SceneRenderer;
}  // namespace platform

namespace alchemyscreen {

/// The writable folder of this test process: empty when first asked for. The database connections
/// are process-wide, so every test of the process shares it.
const std::filesystem::path& dataFolder();
/// Where the screenshots go: <build>/test-output/alchemy_screen.
std::filesystem::path outputFolder();

/// Depth first: the first button under `root` whose normal title is `title`.
platform::ControlButton* findButtonTitled(platform::Node* root, const std::string& title);

/// \brief Writes down every bus event of the keys it listens to, with an integer payload if any.
class Recorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        bool hasNumber;
        int number;
    };
    static platform::RefPtr<Recorder> make();
    void listen(const char* key);
    std::vector<int> numbers(const std::string& key) const;
    int count(const std::string& key) const;
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    std::vector<Heard> heard;
};

/// A quiet audio engine, the fresh data folder and the built assets; the bus and the director are
/// put back afterwards.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void step(int frames = 1);

private:
    std::unique_ptr<platform::AudioEngine> previousAudio_;
};

}  // namespace alchemyscreen
