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
    ASSERT_EQ(script->commands().size(), 9u);
    const auto at10 = script->commandsAt(10);
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].id, 1) << "same-frame commands keep their file order";
    EXPECT_EQ(at10[0].at, Point(10.5f, 20));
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
    EXPECT_EQ(script->commands().front().frame, 10);
}

TEST(InputScript, NamesTheLineOfAMistake) {
    struct Case {
        const char* text;
        const char* error;
    };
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
        EXPECT_FALSE(InputScript::parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, LoadsAFileAndReportsAMissingOne) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/input.txt";
    std::ofstream(path) << "5 tap 1 2\n";
    std::string error;
    auto script = InputScript::load(path, error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->commands().size(), 1u);
    EXPECT_FALSE(InputScript::load(dir.str() + "/none.txt", error).has_value());
    EXPECT_EQ(error, "cannot read " + dir.str() + "/none.txt");
}
