#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "HeadlessStage.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace rewardtest {

inline constexpr int kNow = 1700000000;

/// \brief Writes down the bus events of the keys it listens to.
class Recorder : public platform::Ref, public event::IEventListener {
public:
    struct Heard {
        std::string key;
        platform::Ref* object;
    };
    static platform::RefPtr<Recorder> listen(const std::vector<std::string>& keys);
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
    int count(const std::string& key) const;
    std::vector<Heard> heard;
};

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
    /// Runs frames, delivering the bus queue at the start of each as a game screen does.
    static void frame(int frames = 1);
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
