#pragma once

#include <optional>
#include <string>

/// \brief The desktop host's command line.
struct HostOptions {
    int width = 640;
    int height = 960;
    bool headless = false;
    /// Frames to run; 0 runs until the window is closed (required headless).
    long frames = 0;
    std::string inputFile;
    std::string screenshot;
    long screenshotEvery = 0;
    std::string screenshotDir;
    std::string dataDir;
    std::string assetsDir;
    /// A screen to open right after start-up ("alchemy"); empty for the normal start.
    std::string gotoScreen;
    /// A window writes every touch and life-cycle change here (`--input` format) and steps game
    /// time by exactly one frame per frame; empty when not recording.
    std::string recordFile;
    /// Unix time the virtual clock starts at (headless and recording); now when not given.
    std::optional<long long> startTime;
    bool help = false;

    /// Null with `error` set when the command line is wrong.
    static std::optional<HostOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
};
