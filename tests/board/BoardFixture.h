#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "Scene/AdventureMapScene.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Geometry.h"

namespace boardtest {

/// \brief The built game data and a headless stage; before each test the player has no areas,
/// companions, items, lessons or battle row. The C library's generator restarts from its default.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void restartStage(platform::Size frame);

    /// An adventure under way in `areaId` with the companions `companionIds` (hired at level 1).
    static void setOut(int areaId, const std::vector<int>& companionIds);
    /// Clears every lesson the board and the battle look at, so no script runs.
    static void clearLessons();
    /// Puts the board of the adventure under way on the stage.
    scene::AdventureMapScene* enter();
    /// Frames until `done` or `seconds` of game time pass.
    static bool runUntil(const std::function<bool()>& done, double seconds = 10);
    static void resetGenerator();
    /// Plays the battle laid over `board` as a player would: the battle button each turn, the
    /// revival offer declined, the result and its reward windows closed, until the battle has left.
    /// False when no battle is shown or it does not end within `frames` frames.
    static bool playBattle(scene::AdventureMapScene* board, int frames = 6000);
    static int itemCount();

    testsupport::HeadlessStage stage_;
    bool checkLeaks_ = true;

private:
    std::unique_ptr<platform::AudioEngine> previousAudio_;
};

}  // namespace boardtest
