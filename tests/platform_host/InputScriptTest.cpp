/*
 * Checks the reader of input scripts, which turns lines of frame number, command and arguments
 * into a list ordered by frame. Text goes in through parse, or from a file through load; both give
 * either a whole script or no script and a message in the error string. A player then asks
 * commandsAt for the commands of one frame. The tests fix the order, the exact messages, the
 * number limits and the lookup at its edges.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/host/InputScript.h"
#include "TestPaths.h"

using namespace platform;
using Kind = InputScript::Command::Kind;

TEST(InputScript, ReadsCommandsAndOrdersThemByFrame) {
    std::string error;
    auto script = InputScript::parse(
        "# start the game\n"
        "30 tap 160 240\n"
        "\n"
        "10 down 1 10.5 20   # a finger\n"
        "12 move 1 15 -4\n"
        "10 down 2 300 400\n"
        "14 up 1 15 -4\n"
        "15 cancel 2 300 400\n"
        "60 background\n"
        "90 foreground\n"
        "95 clock -3600\n",
        error);
    ASSERT_TRUE(script.has_value()) << error;
    // Eleven lines give nine commands, because the comment line and the blank line add none.
    ASSERT_EQ(script->commands().size(), 9u);
    const auto at10 = script->commandsAt(10);
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].id, 1) << "same-frame commands keep their file order";
    EXPECT_EQ(at10[0].at, Point(10.5f, 20));
    // The comment and the blank line still count here, so the number matches what an editor shows.
    EXPECT_EQ(at10[0].line, 4);
    EXPECT_EQ(at10[1].id, 2);
    EXPECT_EQ(script->commandsAt(12)[0].kind, Kind::Move);
    EXPECT_EQ(script->commandsAt(12)[0].at, Point(15, -4));
    EXPECT_EQ(script->commandsAt(15)[0].kind, Kind::Cancel);
    EXPECT_EQ(script->commandsAt(30)[0].kind, Kind::Tap);
    EXPECT_EQ(script->commandsAt(60)[0].kind, Kind::Background);
    EXPECT_EQ(script->commandsAt(90)[0].kind, Kind::Foreground);
    EXPECT_EQ(script->commandsAt(95)[0].kind, Kind::Clock);
    EXPECT_EQ(script->commandsAt(95)[0].seconds, -3600);
    EXPECT_TRUE(script->commandsAt(11).empty());
    // The file begins with frame 30, so this holds only if the commands were sorted.
    EXPECT_EQ(script->commands().front().frame, 10);
}

TEST(InputScript, NamesTheLineOfAMistake) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Numbers must be read whole: 1.5 is no frame and 2y is no coordinate. In "3 down 1 2" the 1
    // is taken as the touch id, which leaves x without a y. The clock value 99999999 is about 1157
    // days, well over the limit of a year.
    const Case cases[] = {
        {"tap 1 2", "line 1: a frame number (0 or more) comes first"},
        {"-1 tap 1 2", "line 1: a frame number (0 or more) comes first"},
        {"1.5 tap 1 2", "line 1: a frame number (0 or more) comes first"},
        {"\n\n3", "line 3: a command follows the frame number"},
        {"3 jump 1 2", "line 1: unknown command \"jump\""},
        {"3 down 1 2", "line 1: down needs x and y"},
        {"3 down x 1 2", "line 1: down needs a touch id from 0 to 1000"},
        {"3 tap 1 nan", "line 1: tap needs x and y"},
        {"3 tap 1 2y", "line 1: tap needs x and y"},
        {"3 background now", "line 1: unexpected \"now\" at the end"},
        {"0 tap 1 2\n1 up 5000 1 1", "line 2: up needs a touch id from 0 to 1000"},
        {"3 clock", "line 1: clock needs whole seconds, at most a year either way"},
        {"3 clock 1.5", "line 1: clock needs whole seconds, at most a year either way"},
        {"3 clock 99999999", "line 1: clock needs whole seconds, at most a year either way"},
    };
    for (const auto& c : cases) {
        std::string error;
        // One bad line refuses the whole script, even when the lines before it are good, as in the
        // row with touch id 5000.
        EXPECT_FALSE(InputScript::parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/input.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(path) << "5 tap 1 2\n";
    std::string error;
    auto script = InputScript::load(path, error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->commands().size(), 1u);
    EXPECT_FALSE(InputScript::load(dir.str() + "/none.txt", error).has_value());
    EXPECT_EQ(error, "cannot read " + dir.str() + "/none.txt");
}

// Messages quote what the file said; control characters in it are shown escaped, never sent raw
// to the terminal.
TEST(InputScript, MessagesShowControlCharactersEscaped) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each control byte becomes a visible backslash, an x and two lowercase hex digits, while the
    // printable characters around it stay as they are. The delete character 7f is escaped as well.
    const Case cases[] = {
        {"3 \x1b[2Jwipe", "line 1: unknown command \"\\x1b[2Jwipe\""},
        {"3 background \x07\x7f", "line 1: unexpected \"\\x07\\x7f\" at the end"},
        {"3 ta\x01p 1 2", "line 1: unknown command \"ta\\x01p\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

// Any finite number a float holds is a coordinate, however small; too large ones are refused.
TEST(InputScript, TinyCoordinatesAreReadAndHugeOnesRefused) {
    std::string error;
    // 1e-40 is below the smallest normal float, about 1.18e-38, and survives only as a subnormal,
    // while 1e-400 is too small even for a double and becomes 0. A reader that treats every range
    // error as bad input would refuse these. The largest float is about 3.403e38, so 3.4e38 fits
    // and 3.5e38 does not.
    auto script = InputScript::parse("0 tap 1e-40 -1e-45\n1 tap 3.4e38 0\n2 tap 1e-400 0\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    // The tolerance is about one step between subnormal floats, so a value flushed to zero would
    // fail.
    EXPECT_NEAR(script->commands()[0].at.x, 1e-40f, 1e-45f);
    EXPECT_EQ(script->commands()[1].at.x, 3.4e38f);
    EXPECT_EQ(script->commands()[2].at.x, 0.0f);
    EXPECT_FALSE(InputScript::parse("0 tap 3.5e38 0", error).has_value());
    EXPECT_EQ(error, "line 1: tap needs x and y");
}

// Looking up the commands of a frame is a search, not a scan; frames with several commands, the
// first and the last frame, and frames between or past them all answer right.
TEST(InputScript, CommandsOfAFrameAmongMany) {
    std::string text;
    // Makes 1000 taps on frames 0, 3, up to 2997, each with its frame number as x, so a lookup can
    // prove that it found the right one.
    for (int frame = 0; frame < 3000; frame += 3) text += std::to_string(frame) + " tap " + std::to_string(frame) + " 1\n";
    // Both frames already have a tap, and these lines come last in the file, so each must land
    // second in its frame after sorting.
    text += "1500 background\n0 foreground\n";
    std::string error;
    auto script = InputScript::parse(text, error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->commandsAt(0).size(), 2u);
    EXPECT_EQ(script->commandsAt(0)[1].kind, Kind::Foreground);
    EXPECT_EQ(script->commandsAt(1500).size(), 2u);
    EXPECT_EQ(script->commandsAt(1500)[1].kind, Kind::Background);
    EXPECT_EQ(script->commandsAt(2997).size(), 1u);
    EXPECT_EQ(script->commandsAt(2997)[0].at.x, 2997.0f);
    // 1501 lies between the used frames 1500 and 1503; the next two lookups fall after the last
    // frame and before the first.
    EXPECT_TRUE(script->commandsAt(1501).empty());
    EXPECT_TRUE(script->commandsAt(3000).empty());
    EXPECT_TRUE(script->commandsAt(-1).empty());
}
