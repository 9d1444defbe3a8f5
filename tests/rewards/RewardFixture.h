#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestDatabases.h"

namespace rewardtest {

inline constexpr int kNow = 1700000000;

using Recorder = testsupport::BusRecorder;

/// \brief A new player on a fixed clock over a small fixed set of master rows (encrypted test
/// databases of this process), with a running 320 x 480 headless scene.
///
/// Master rows: items 1-3; characters 1-3; companions 1 (Bram) and 2; levels 1-5; city shop 1 with
/// the locked shop item 8 (item 2, quality 35) and item 9 (quality 0); city objects 1 (shop), 2
/// (gate), 3 (a townsperson); map objects 1 (the first town), 2 (a town), 5 (dungeon 1, areas 1
/// and 2) and 6 (dungeon 2, no areas); missions rewards and enemy drops of magic stones.
class RewardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Scene* scene() const { return stage_.scene(); }
    static void frame(int frames = 1) { testsupport::runFrames(frames); }
    static void runSql(const std::string& sql);
    /// The folder holding this process's test databases, searched before the built assets.
    static std::string testAssetsFolder();
    static int rowCount(const std::string& sql);
    /// Every row of every player table as text, to compare the whole player state.
    static std::string snapshot();
    /// Marks tutorial 14 cleared, after which magic-stone changes are written to the pay history.
    static void clearPayHistoryTutorial();

private:
    testsupport::HeadlessStage stage_;
};

}  // namespace rewardtest
