#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessStage.h"
#include "TestDatabases.h"

namespace spritetest {

using Recorder = testsupport::BusRecorder;

/// \brief The state of the C library's 48-bit generator, read and set without drawing.
struct Generator {
    using State = std::array<std::uint16_t, 3>;
    /// The state of a process that has not drawn yet.
    static void reset();
    static State state();
    /// Sets the state so that the next lrand48() returns `value` (0 ... 2^31 - 1).
    static void forceNext(long value);
    /// The number of draws made since the generator stood at `from` (stops counting at `limit`).
    static long drawsSince(const State& from, long limit = 100000);
};

/// \brief A running 320 x 480 headless scene over a few characters of a test master database:
/// 1 "rina" (a built six-cell sheet), 2 "narrow" (a three-cell sheet this fixture draws) and
/// 3 "ghost" (no sheet at all).
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    platform::Scene* scene() const { return stage_.scene(); }
    static void frame(int frames = 1) { testsupport::runFrames(frames); }

private:
    testsupport::HeadlessStage stage_;
};

}  // namespace spritetest
