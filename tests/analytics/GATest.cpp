/*
 * Checks both ends of the analytics bridge. With a desktop host alive, the calls end up as JSON
 * lines in a log file in a temporary folder, which is read back and compared in call order; with
 * the bridge reset, the same kind of call must leave only an error line in the log sink.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Analytics/GA.h"
#include "platform/base/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "TestPaths.h"

namespace {

// A file that cannot be opened gives an empty list, while a line that is not JSON, even a blank
// one, makes parse throw and fails the test.
std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

// The game's analytics calls reach the host's analytics class with the texts they were given.
TEST(GA, CallsReachTheHostThroughTheBridge) {
    testsupport::TempDir dir;
    {
        platform::DesktopHost host(platform::HostBridge::shared(), {dir.str() + "/", "1.0.0", false});
        analytics::GA::init();
        analytics::GA::sendView("alchemy");
        analytics::GA::sendEvent("alchemy", "make", "12");
        analytics::GA::sendEvent("alchemy", "num", "12", -3);
    }
    platform::HostBridge::shared().reset();

    const auto lines = readLines(dir.str() + "/analytics.log");
    // Stops the test here if lines are missing, because the checks below index up to 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "initialize");
    EXPECT_EQ(lines[1]["type"], "view");
    EXPECT_EQ(lines[1]["name"], "alchemy");
    EXPECT_EQ(lines[2]["type"], "event");
    EXPECT_EQ(lines[2]["category"], "alchemy");
    EXPECT_EQ(lines[2]["action"], "make");
    EXPECT_EQ(lines[2]["label"], "12");
    EXPECT_FALSE(lines[2].contains("value"));
    // The number arrives as text, so -3 is compared with "-3".
    EXPECT_EQ(lines[3]["value"], "-3");
}

// A host without analytics only costs a log line; the game goes on.
TEST(GA, AMissingHostClassIsLoggedAndSkipped) {
    platform::HostBridge::shared().reset();
    std::vector<std::string> errors;
    platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
        if (level == platform::LogLevel::Error) errors.push_back(line);
    });
    analytics::GA::sendView("city");
    analytics::GA::sendEvent("a", "b", "c", 1);
    // The sink writes to a local vector, so it is removed before the assertion below can return
    // early.
    platform::Log::setSink(nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Failed to get method id of sendView");
    EXPECT_EQ(errors[1], "Failed to get method id of sendEvent");
}
