#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestDatabases.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Geometry.h"

namespace adventuretest {

/// The player tables this feature reads and writes, for whole-state comparisons.
extern const std::vector<std::string> kPlayerTables;

/// \brief The built game data, a headless stage and a player emptied of areas, map places,
/// companions and lessons before each test; money, magic stones and power as given.
class AdventureTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Restarts the stage at another frame in pixels (the player is kept).
    void restartStage(platform::Size frame);

    static void setPlayer(int money, int magicStones, int power);
    static void hire(const std::vector<int>& companionIds);
    static std::string snapshot();

    testsupport::HeadlessStage stage_;
    bool checkLeaks_ = true;

private:
    std::unique_ptr<platform::AudioEngine> previousAudio_;
};

}  // namespace adventuretest
