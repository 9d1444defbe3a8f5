/*
 * Records touches and window events to a text file and checks that the input reader gets the same
 * commands back, with the same frames and exactly the same coordinates. A recording is opened with
 * its conditions, is told the current frame before the events of that frame, and is finished with
 * the number of frames run, which also writes the replay command at the end. The other tests cover
 * shell quoting in that command and files that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "InputRecorder.h"
#include "TestPaths.h"
#include "platform/host/InputScript.h"

namespace fs = std::filesystem;
using Phase = platform::TouchDispatcher::FeedPhase;

namespace {
// These come back in the replay command as --start-time 1800000000, --size 640x1136 and --goto
// alchemy.
const InputRecorder::Conditions kConditions{1800000000, 640, 1136, "alchemy"};
}

TEST(InputRecorder, WritesWhatTheInputReaderReadsBackToTheSameNumbers) {
    testsupport::TempDir dir("alchemy-recorder");
    const fs::path file = dir.path() / "session.txt";
    std::string error;
    auto recorder = InputRecorder::open(file.string(), kConditions, error);
    ASSERT_NE(recorder, nullptr) << error;
    // Points of a window whose scale is not a whole number: no decimal rounding may creep in.
    const platform::Point a(0.1f, 1.0f / 3), b(319.99997f, 1e-7f), c(-2.5f, 480);
    recorder->setFrame(0);
    recorder->touch(Phase::Began, 0, a);
    // The frame stays in force until it is set again: the move, the release and the back gesture
    // below are all stored at frame 7.
    recorder->setFrame(7);
    recorder->touch(Phase::Moved, 0, b);
    recorder->touch(Phase::Ended, 0, b);
    recorder->back();
    recorder->setFrame(9);
    recorder->touch(Phase::Cancelled, 101, c);
    recorder->background();
    recorder->foreground();
    // Finishing comes before loading, so that the reader and the text check below see the whole
    // file.
    ASSERT_TRUE(recorder->finish(12));

    std::string readError;
    auto script = platform::InputScript::load(file.string(), readError);
    ASSERT_TRUE(script) << readError;
    using K = platform::InputScript::Command::Kind;
    struct Expected {
        long frame;
        K kind;
        int id;
        platform::Point at;
    };
    // Commands that are not touches read back with id 0 and a default point.
    const Expected expected[] = {{0, K::Down, 0, a},       {7, K::Move, 0, b},     {7, K::Up, 0, b},
                                 {7, K::Back, 0, {}},      {9, K::Cancel, 101, c}, {9, K::Background, 0, {}},
                                 {9, K::Foreground, 0, {}}};
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(script->commands().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& got = script->commands()[i];
        EXPECT_EQ(got.frame, expected[i].frame);
        EXPECT_EQ(got.kind, expected[i].kind);
        EXPECT_EQ(got.id, expected[i].id);
        // Exactly equal: the replay feeds the very numbers the window fed.
        EXPECT_EQ(got.at.x, expected[i].at.x);
        EXPECT_EQ(got.at.y, expected[i].at.y);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("# 12 frames ran: alchemy --headless --input " + file.string() +
                              " --frames 12 --start-time 1800000000 --size 640x1136 --goto alchemy"),
              std::string::npos)
        << text.str();
}

TEST(InputRecorder, TheReplayCommandQuotesPathsTheShellWouldSplit) {
    struct Case {
        std::string path;
        std::string shown;
    };
    // A plain path stays bare. Inside single quotes the shell expands nothing, so `$(...)` stays
    // text; a quote in the name closes the string, adds an escaped quote and opens it again, which
    // turns it's.txt into 'it'\''s.txt'.
    const Case cases[] = {
        {"/tmp/bug.txt", "/tmp/bug.txt"},
        {"/tmp/my bug.txt", "'/tmp/my bug.txt'"},
        {"it's.txt", "'it'\\''s.txt'"},
        {"$(rm -rf x).txt", "'$(rm -rf x).txt'"},
    };
    for (const Case& c : cases) {
        const std::string command = InputRecorder::replayCommand(c.path, kConditions, 5);
        EXPECT_NE(command.find("--input " + c.shown + " --frames 5 "), std::string::npos) << command;
    }
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsReported) {
    std::string error;
    EXPECT_EQ(InputRecorder::open("/nonexistent-folder/session.txt", kConditions, error), nullptr);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // A full disk: the lines are lost, and finishing says so.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // /dev/full opens normally and fails only when data is written to it, so the error can show no
    // earlier than the writes and is expected from finish.
    auto recorder = InputRecorder::open("/dev/full", kConditions, error);
    ASSERT_NE(recorder, nullptr) << error;
    recorder->touch(Phase::Began, 0, platform::Point(1, 2));
    EXPECT_FALSE(recorder->finish(1));
}
