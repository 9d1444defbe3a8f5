#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Event/IEventListener.h"
#include "HeadlessStage.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace spritetest {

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
    std::vector<std::string> keys() const;
    std::vector<Heard> heard;
};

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
    /// Runs frames of 1/60 s, delivering the bus queue first as a game screen does.
    static void frame(int frames = 1);

private:
    testsupport::HeadlessStage stage_;
};

}  // namespace spritetest
