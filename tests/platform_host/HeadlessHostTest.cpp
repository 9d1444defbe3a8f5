/*
 * Runs the alchemy host as a separate program through runHost and judges it from outside, by its
 * exit status, its printed output and the files it leaves. Good runs must end with status 0, bad
 * arguments or input with status 2 and a telling message. The tests share a fixture that supplies
 * a temporary folder for scripts, pictures, logs and databases, and skips when the program has not
 * been built. Input scripts must be written before the host starts, and the pictures are read only
 * after it has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/render/PngImage.h"
#include "HostRun.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::HostRun;
using testsupport::runHost;

/// A frame of the game shows a picture, not one flat colour.
std::size_t distinctColours(const platform::PngImage& image) {
    // Sampling each seventh pixel both ways keeps this cheap: a 640 x 960 picture gives 92 x 138 =
    // 12696 samples. The count is thus a lower bound, since a colour found only between the
    // samples is missed. An empty image gives 0.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            const auto c = image.pixel(x, y);
            // Packs red, green and blue into one integer, so (1, 2, 3) becomes 0x010203. Alpha is
            // left out, so pixels that differ only in alpha count as one colour.
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
        }
    }
    return colours.size();
}

class HeadlessHost : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a build without the host reports
        // skipped tests instead of failures.
        if (!fs::exists(testsupport::binaryDir() / "host/alchemy")) GTEST_SKIP() << "the alchemy host is not built";
    }
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(HeadlessHost, WritesScreenshotsOfTheFirstScreenAtTheFrameSize) {
    struct Case {
        // Extra arguments for this case; an empty list checks the size the host picks by itself.
        std::vector<std::string> size;
        int width;
        int height;
    };
    const Case cases[] = {
        {{}, 640, 960},  // the 320 x 480 design at x2
        {{"--size", "640x1136"}, 640, 1136},
        {{"--size", "720x1280"}, 720, 1280},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        // Each size gets its own data folder, so the database checks below cannot pass on files
        // left by an earlier size.
        const fs::path data = dir_.path() / ("data-" + name);
        const fs::path shot = dir_.path() / (name + ".png");
        std::vector<std::string> args = {"--headless", "--frames", "30", "--screenshot", shot.string(),
                                         "--data-dir", data.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const HostRun run = runHost(args, dir_.path() / (name + ".log"));
        // Fatal, because without a good run there may be no picture to load; the host's output is
        // shown as the reason.
        ASSERT_EQ(run.status, 0) << run.output;
        const auto image = platform::PngImage::load(shot.string());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        EXPECT_GT(distinctColours(image), 2u);
        // The databases are put in the given writable folder, not the person's own.
        EXPECT_TRUE(fs::is_regular_file(data / "game.sqlite3"));
        EXPECT_TRUE(fs::is_regular_file(data / "gameMaster.sqlite3"));
    }
}

TEST_F(HeadlessHost, ScreenshotEveryNFramesNamesThemByFrame) {
    const fs::path shots = dir_.path() / "shots";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host opens it.
    std::ofstream(dir_.path() / "taps.txt") << "# frame command arguments\n10 tap 160 240\n20 background\n30 foreground\n";
    const HostRun run = runHost({"--headless", "--frames", "50", "--screenshot-every", "20", shots.string(), "--input",
                             (dir_.path() / "taps.txt").string(), "--data-dir", (dir_.path() / "data").string()},
                            dir_.path() / "every.log");
    ASSERT_EQ(run.status, 0) << run.output;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(shots)) names.insert(entry.path().filename().string());
    // With 50 frames and a step of 20, pictures fall on 20 and 40; 60 is past the end and frame 0
    // is not taken. Comparing whole sets also catches a surplus file. Frame 20 is also where the
    // script sends the game to the background, and its picture is still expected.
    EXPECT_EQ(names, (std::set<std::string>{"frame-000020.png", "frame-000040.png"}));
    EXPECT_FALSE(platform::PngImage::load((shots / "frame-000040.png").string()).isEmpty());
}

TEST_F(HeadlessHost, WrongArgumentsAndInputStopTheRunBeforeItStarts) {
    std::ofstream(dir_.path() / "bad.txt") << "10 tap 160 240\n12 tapp 1 2\n";
    const std::string data = (dir_.path() / "data").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "5", "--input", (dir_.path() / "bad.txt").string(), "--data-dir", data}, "line 2"},
        {{"--headless", "--frames", "5", "--input", (dir_.path() / "none.txt").string(), "--data-dir", data},
         "cannot read"},
        {{"--headless", "--data-dir", data}, "--frames"},
        {{"--headless", "--frames", "0", "--data-dir", data}, "--frames"},
        {{"--headless", "--frames", "5", "--size", "640by960", "--data-dir", data}, "--size"},
        {{"--headless", "--frames", "5", "--fullscreen"}, "unknown option"},
        // Options only a headless run uses would be dropped without a word in a window.
        {{"--frames", "5", "--input", (dir_.path() / "bad.txt").string(), "--data-dir", data}, "--input"},
        {{"--frames", "5", "--screenshot-every", "2", data, "--data-dir", data}, "--screenshot-every"},
        {{"--screenshot", (dir_.path() / "window.png").string(), "--data-dir", data}, "--screenshot"},
        // Recording is the window's; a replay is headless with --input.
        {{"--headless", "--frames", "5", "--record", (dir_.path() / "rec.txt").string(), "--data-dir", data}, "--record"},
        {{"--frames", "5", "--start-time", "1800000000", "--data-dir", data}, "--start-time"},
        {{"--headless", "--frames", "5", "--start-time", "soon", "--data-dir", data}, "--start-time"},
        // Checked before any window opens, so a wrong name costs nothing.
        {{"--frames", "5", "--record", (dir_.path() / "no-folder" / "rec.txt").string(), "--data-dir", data},
         "cannot write"},
        {{"--frames", "5", "--record", dir_.path().string(), "--data-dir", data}, "not a file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const HostRun run = runHost(c.args, dir_.path() / "bad.log");
        // Not fatal, so one run shows all the rows that misbehave.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // Nothing ran, so the writable folder holds no databases.
    EXPECT_FALSE(fs::exists(fs::path(data) / "game.sqlite3"));
}
