// The desktop host from a fresh data folder, driven by an input file of taps as a player would:
// the world map, Whisperwood, Forest Edge, Bram, Done, and the confirmation's Done, then the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProcessRun.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Design points of the 320 x 480 frame (640 x 960 pixels), from the screenshots of each step.
const char* kTaps =
    "20  tap 115 353   # Whisperwood on the map\n"
    "40  tap 160 358   # Forest Edge, the one released area\n"
    "60  tap 160 358   # Bram, the starting companion\n"
    "80  tap 210 127   # Done\n"
    "100 tap 225 180   # Done in the confirmation\n";

TEST(HostSetOut, ANewPlayerSetsOutFromTheWorldMapOntoTheBoard) {
    if (!fs::exists(testsupport::binaryDir() / "host/alchemy")) GTEST_SKIP() << "the alchemy host is not built";
    const testsupport::TempDir dir("alchemy-host-adventure");
    const fs::path taps = dir.path() / "taps.txt";
    std::ofstream(taps) << kTaps;
    const fs::path data = dir.path() / "data";
    const fs::path shots = testsupport::binaryDir() / "test-output" / "adventure" / "host";
    fs::create_directories(shots);
    const testsupport::ProcessRun run = testsupport::ProcessRun::run(
        {(testsupport::binaryDir() / "host/alchemy").string(), "--headless", "--frames", "200", "--input",
         taps.string(), "--data-dir", data.string(), "--goto", "adventure", "--screenshot-every", "20", shots.string()},
        dir.path() / "host.log");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string analytics = readAll(data / "analytics.log");
    EXPECT_NE(analytics.find("\"name\":\"adventure\""), std::string::npos) << "the world map was shown\n" << analytics;
    EXPECT_NE(analytics.find("\"action\":\"goto\",\"category\":\"adventure\",\"label\":\"1_1\""), std::string::npos)
        << "the player set out into Whisperwood, Forest Edge\n"
        << analytics;
    EXPECT_EQ(run.output.find("no screen for index"), std::string::npos) << run.output;
    EXPECT_NE(analytics.find("\"name\":\"adventure_map_1_1\""), std::string::npos)
        << "the board of Forest Edge was shown\n"
        << analytics;
    EXPECT_TRUE(fs::exists(shots / "frame-000120.png"));
}

}  // namespace
