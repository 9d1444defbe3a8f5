#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

// The game from a fresh data folder: read the first-walk tutorial, talk to a townsperson, accept and deliver Rosa's mission,
// scroll to the gate and walk on to Brookvale. The analytics log is the game's own record of it.
TEST(HostWalk, TwoCitiesATalkAndADeliveredMissionFromAFreshStart) {
    const fs::path host = testsupport::binaryDir() / "host/alchemy";
    if (!fs::exists(host)) GTEST_SKIP() << "the alchemy host is not built";
    // The taps are placed for the 320 x 480 design; the taller frame is covered by the UI audit.
    for (const char* size : {"640x960"}) {
        SCOPED_TRACE(size);
        testsupport::TempDir data("alchemy-city-walk");
        const fs::path shots = testsupport::binaryDir() / "test-output" / "city-walk" / size;
        fs::create_directories(shots);
        const testsupport::ProcessRun run = testsupport::ProcessRun::run(
            {host.string(), "--headless", "--frames", "780", "--input",
             (testsupport::sourceDir() / "tests/city/host/walk.txt").string(), "--screenshot-every", "120",
             shots.string(), "--data-dir", data.str(), "--size", size, "--goto", "city", "--start-time",
             "1700000000"},
            shots / "host.log");
        ASSERT_EQ(run.status, 0) << run.output;
        std::ifstream log(data.path() / "analytics.log");
        std::stringstream text;
        text << log.rdbuf();
        std::vector<std::string> seen;
        for (const char* mark : {"\"city_1\"", "\"show_message\"", "\"mission_receive\"", "\"mission_clear\"",
                                 "\"city_2\""}) {
            const std::size_t at = text.str().find(mark);
            EXPECT_NE(at, std::string::npos) << mark << " missing from\n" << text.str();
            if (at != std::string::npos) seen.push_back(mark);
        }
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_LT(text.str().find("\"mission_receive\""), text.str().find("\"mission_clear\""));
        EXPECT_NE(text.str().find("\"label\":\"103\""), std::string::npos);
    }
}

}  // namespace
