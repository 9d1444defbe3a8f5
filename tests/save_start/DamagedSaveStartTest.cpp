/*
 * Starts the alchemy host headless on damaged or missing save files and checks what the player
 * would get. Each test fills a data directory inside the fixture's temporary directory, passes a
 * tap script to start(), then judges the run by its exit status, its output and the files left
 * behind. The first test runs the host twice on the same directory, since the second start shows
 * whether the first one left a usable save.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "FileBytes.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

using testsupport::bytesOf;
using testsupport::randomBytes;
using testsupport::writeBytes;

// Returns void because ASSERT_EQ needs a plain return. A failed open therefore leaves only this
// helper, not the test that called it.
void writePlainDatabase(const fs::path& path) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "CREATE TABLE user (id INTEGER PRIMARY KEY, level INTEGER);", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

class DamagedSaveStart : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so an unbuilt host is reported as
    // skipped rather than failed.
    void SetUp() override {
        if (!fs::exists(testsupport::binaryDir() / "host/alchemy")) GTEST_SKIP() << "the alchemy host is not built";
    }

    // The name becomes both the tap file and the log file, so two runs in one test need different
    // names, such as "truncated" and "truncated-again". The extra arguments go last.
    testsupport::HostRun start(const fs::path& data, const std::string& taps, const std::string& name,
                               const std::vector<std::string>& more = {}) {
        const fs::path input = dir_.path() / (name + ".taps");
        // The unnamed stream closes at the end of this statement, so the taps are on disk before
        // the host starts.
        std::ofstream(input) << taps;
        std::vector<std::string> args = {"--headless", "--frames", "40", "--input", input.string(),
                                         "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        return testsupport::runHost(args, dir_.path() / (name + ".log"));
    }

    testsupport::TempDir dir_{"alchemy-save-start"};
};

// The dialog's buttons at the 320 x 480 design: Quit on the left, New game on the right.
constexpr const char* kTapNewGame = "10 tap 225 180\n";
constexpr const char* kTapQuit = "10 tap 95 180\n";

}  // namespace

TEST_F(DamagedSaveStart, TheScreenKeepsTheFileAsideAndOffersANewGame) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& save);
    };
    const std::vector<Case> cases = {
        {"zero bytes", [](const fs::path& save) { writeBytes(save, std::string()); }},
        {"random bytes", [](const fs::path& save) { writeBytes(save, randomBytes(9000)); }},
        {"plain SQLite", [](const fs::path& save) { writePlainDatabase(save); }},
        {"truncated",
         [](const fs::path& save) { writeBytes(save, bytesOf(testsupport::assetsDir() / "resources-small/data/game.sqlite3").substr(0, 1500)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_.path() / c.name;
        fs::create_directories(data);
        c.damage(data / "game.sqlite3");
        // Read before the run, because a new save takes over this path once New game is tapped.
        const std::string before = bytesOf(data / "game.sqlite3");
        const fs::path shot = dir_.path() / (std::string(c.name) + ".png");
        const testsupport::HostRun run = start(data, kTapNewGame, c.name, {"--screenshot", shot.string()});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("The save cannot be used"), std::string::npos) << run.output;
        EXPECT_EQ(bytesOf(data / "game.sqlite3.damaged-1"), before);
        // New game: a fresh save from the template, which opens and is checked again next time.
        ASSERT_TRUE(fs::is_regular_file(data / "game.sqlite3"));
        EXPECT_NE(bytesOf(data / "game.sqlite3"), before);
        // With no taps, nothing can answer a dialog, so this start has to accept the new save by
        // itself.
        const testsupport::HostRun again = start(data, "", std::string(c.name) + "-again");
        EXPECT_EQ(again.status, 0) << again.output;
        EXPECT_EQ(again.output.find("The save cannot be used"), std::string::npos) << again.output;
        EXPECT_FALSE(fs::exists(data / "game.sqlite3.damaged-2"));
    }
}

TEST_F(DamagedSaveStart, QuitEndsTheRunAndStartsNoNewGame) {
    const fs::path data = dir_.path() / "quit";
    fs::create_directories(data);
    writeBytes(data / "game.sqlite3", randomBytes(5000));
    const testsupport::HostRun run = start(data, kTapQuit, "quit");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(data / "game.sqlite3.damaged-1"));
    // The damaged file has left its old path and nothing has replaced it.
    EXPECT_FALSE(fs::exists(data / "game.sqlite3"));
}

TEST_F(DamagedSaveStart, AMissingAssetIsAClearErrorAndANonZeroExit) {
    const fs::path assets = dir_.path() / "assets";
    // The deletion below works on a copy, so the shared assets stay whole for other tests.
    fs::copy(testsupport::assetsDir(), assets, fs::copy_options::recursive);
    for (const char* folder : {"resources-small", "resources-large"}) fs::remove(assets / folder / "data/game.sqlite3");
    const testsupport::HostRun run = start(dir_.path() / "no-asset", "", "no-asset", {"--assets", assets.string()});
    EXPECT_EQ(run.status, 1) << "an error exit, not an abort";
    EXPECT_NE(run.output.find("The game cannot start: cannot read the asset data/game.sqlite3"), std::string::npos)
        << run.output;
}
