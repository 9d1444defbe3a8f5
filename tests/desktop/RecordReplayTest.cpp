#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopApplication.h"
#include "HostOptions.h"
#include "KeyedDatabase.h"
#include "ProcessRun.h"
#include "SyntheticInput.h"
#include "TestPaths.h"
#include "XvfbDisplay.h"
#include "platform/render/PngImage.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFrames = 420;
constexpr const char* kStartTime = "1800000000";

// What a person does in the window, in window pixels (640 x 960: two pixels a design point, from
// the top-left corner), by frame: open the compound list, leave it with Esc, open it again, pick
// Herb Soup, choose its materials with a small drag on the button, make it, and minimise the
// window for a moment while the result shows.
void play(long frame) {
    using Input = desktoptest::SyntheticInput;
    struct Step {
        long frame;
        std::function<void(const Input&)> act;
    };
    static const std::vector<Step> steps = {
        {100, [](const Input& in) { in.button(true, 320, 406); }},  // Compounds
        {103, [](const Input& in) { in.button(false, 320, 406); }},
        {140, [](const Input& in) { in.key(SDLK_ESCAPE); }},  // closes the list
        {170, [](const Input& in) { in.button(true, 320, 406); }},
        {172, [](const Input& in) { in.button(false, 320, 406); }},
        {220, [](const Input& in) { in.button(true, 171, 265); }},  // Herb Soup
        {222, [](const Input& in) { in.button(false, 171, 265); }},
        {270, [](const Input& in) { in.button(true, 127, 635); }},  // Low first, dragged a little
        {271, [](const Input& in) { in.drag(131, 637); }},
        {273, [](const Input& in) { in.drag(133, 638); }},
        {274, [](const Input& in) { in.button(false, 133, 638); }},
        {300, [](const Input& in) { in.button(true, 461, 733); }},  // Make
        {302, [](const Input& in) { in.button(false, 461, 733); }},
        {340, [](const Input& in) { in.window(SDL_WINDOWEVENT_MINIMIZED); }},
        {350, [](const Input& in) { in.window(SDL_WINDOWEVENT_RESTORED); }},
    };
    SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
    const Input input{window ? SDL_GetWindowID(window) : 1};
    for (const Step& step : steps)
        if (step.frame == frame) step.act(input);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every row of every table of a player save, as text, table by table.
std::map<std::string, contenttest::KeyedDatabase::Rows> readSave(const fs::path& folder) {
    contenttest::KeyedDatabase db(folder / "game.sqlite3");
    std::map<std::string, contenttest::KeyedDatabase::Rows> tables;
    for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        tables[row[0]] = db.query("SELECT * FROM \"" + row[0] + "\" ORDER BY rowid");
    return tables;
}

/// How many pixels differ between two pictures of the same size (all of them when the sizes differ).
long differingPixels(const platform::PngImage& a, const platform::PngImage& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return static_cast<long>(a.width()) * a.height() + 1;
    long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++differ;
        }
    return differ;
}

std::optional<HostOptions> parseOptions(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "alchemy");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return HostOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(RecordReplay, AHeadlessReplayOfAWindowSessionEndsOnTheSameScreenWithTheSameSave) {
    desktoptest::XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    testsupport::TempDir dir("alchemy-replay");
    const fs::path start = dir.path() / "start", windowData = dir.path() / "window",
                   replayData = dir.path() / "replay";
    const fs::path recording = dir.path() / "session.txt";

    // The starting save: a game that has been started once.
    const std::string host = (testsupport::binaryDir() / "host/alchemy").string();
    const auto first = testsupport::ProcessRun::run(
        {host, "--headless", "--frames", "5", "--data-dir", start.string()}, dir.path() / "first.log");
    ASSERT_EQ(first.status, 0) << first.output;
    fs::copy(start, windowData, fs::copy_options::recursive);
    fs::copy(start, replayData, fs::copy_options::recursive);

    std::string error;
    auto options = parseOptions({"--record", recording.string(), "--frames", std::to_string(kFrames),
                                 "--start-time", kStartTime, "--goto", "alchemy", "--data-dir",
                                 windowData.string(), "--screenshot", (dir.path() / "window.png").string()},
                                error);
    ASSERT_TRUE(options) << error;
    {
        DesktopApplication app(std::move(*options));
        app.setFrameHook(play);
        ASSERT_EQ(app.run(), 0);
    }

    // Every touch, the back gesture and the trip to the background, each at its frame.
    const std::string recorded = readFile(recording);
    for (const char* line : {"\n100 down 0 160 277\n", "\n103 up 0 160 277\n", "\n140 back\n",
                             "\n271 move 0 65.5 161.5\n", "\n340 background\n", "\n350 foreground\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << "missing" << line << "in\n" << recorded;
    EXPECT_NE(recorded.find("# 420 frames ran: alchemy --headless --input " + recording.string() +
                            " --frames 420 --start-time 1800000000 --size 640x960 --goto alchemy"),
              std::string::npos)
        << recorded;

    const auto replay = testsupport::ProcessRun::run(
        {host, "--headless", "--input", recording.string(), "--frames", std::to_string(kFrames),
         "--start-time", kStartTime, "--goto", "alchemy", "--data-dir", replayData.string(), "--screenshot",
         (dir.path() / "replay.png").string()},
        dir.path() / "replay.log");
    ASSERT_EQ(replay.status, 0) << replay.output;

    const auto windowShot = platform::PngImage::load((dir.path() / "window.png").string());
    const auto replayShot = platform::PngImage::load((dir.path() / "replay.png").string());
    ASSERT_FALSE(windowShot.isEmpty());
    EXPECT_EQ(differingPixels(windowShot, replayShot), 0);

    const auto before = readSave(start), afterWindow = readSave(windowData),
               afterReplay = readSave(replayData);
    EXPECT_NE(afterWindow, before) << "the session made something, so the saves have something to agree on";
    EXPECT_EQ(afterReplay, afterWindow);
}
