/*
 * Reads the command line in two passes: the loop stores and checks each option by itself, then the
 * tests after it refuse combinations that cannot work together. Options may therefore come in any
 * order, and a repeated one replaces the earlier value. Each refusal fills `error` and returns
 * null, so a caller that gets options back can rely on the ranges and pairings tested here.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <string_view>

#include "AssetLocation.h"
#include "Scene/SceneChangeRequest.h"

namespace {
// Takes digits only, so a sign, a space or a trailing letter fails, and twelve digits at most,
// which fit a 64-bit long. Zero passes: callers that need a positive number test for it
// themselves. `out` is untouched on failure.
bool parseCount(const std::string& text, long& out) {
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Splits at the first `x`: "640x960" gives 640 and 960, while "640x960x2" leaves "960x2" for the
// second count and fails there. `w` and `h` are written only on success.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    long a = 0, b = 0;
    // The missing `x` has to be tested first: `npos + 1` wraps to 0, and the second substr would
    // then read the whole text.
    if (x == std::string::npos || !parseCount(text.substr(0, x), a) || !parseCount(text.substr(x + 1), b)) return false;
    // Beyond this no phone frame exists and the offscreen image would be absurd.
    if (a < 32 || b < 32 || a > 4096 || b > 4096) return false;
    // The range test above makes these narrowing casts lossless.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
}  // namespace

// A string literal, so there is nothing to free. The default size named in the text repeats the
// initialisers of `width` and `height` in HostOptions and has to change with them.
const char* HostOptions::usage() {
    return "usage: alchemy [--size WxH] [--frames N [--screenshot FILE.png]] [--data-dir DIR] [--assets DIR]\n"
           "               [--goto SCREEN] [--record FILE [--start-time UNIX]]\n"
           "       alchemy --headless --frames N [--input FILE] [--screenshot FILE.png]\n"
           "               [--screenshot-every N DIR] [--size WxH] [--data-dir DIR] [--assets DIR]\n"
           "               [--start-time UNIX]\n"
           "  --size WxH          frame size in pixels (default 640x960: the 320x480 design at x2)\n"
           "  --headless          no window, no sound device; a virtual clock moves 1/60 s a frame\n"
           "  --frames N          frames to run (a window closes after them)\n"
           "  --input FILE        scripted touches (see README, \"Running headless\")\n"
           "  --screenshot FILE   PNG of the last frame\n"
           "  --screenshot-every N DIR   PNG of every Nth frame into DIR (frame-000060.png, ...)\n"
           "  --data-dir DIR      the writable folder (databases, device id, analytics log)\n"
           "  --assets DIR        the folder holding resources-small and resources-large\n"
           "  --goto SCREEN       open a screen right after start-up (\"alchemy\", \"adventure\", \"city\",\n"
           "                      \"shop\", \"myshop\", \"book\", \"other\", \"equipment\": the alchemy\n"
           "                      screen with the party's equipment open)\n"
           "  --record FILE       (window) write every touch to FILE in the --input format, 1/60 s a frame\n"
           "  --start-time UNIX   the Unix time the game clock starts at (headless or --record)\n"
           "  In the window: F11 toggles full screen, Esc is the phone's back gesture.\n";
}

std::optional<HostOptions> HostOptions::parse(int argc, char** argv, std::string& error) {
    HostOptions o;
    // Set before the loop so that `--assets` can replace it.
    o.assetsDir = AssetLocation::defaultDir();
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves `i` on to the value, so the loop's own `++i` then steps past it. The next argument
        // is taken as it stands, even when it begins with dashes; only the end of the list counts
        // as a missing value.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        // Help does not end the loop, so a bad option after it is still reported as an error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size wants WxH in pixels, each from 32 to 4096 (got \"" + v + "\")";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            // An explicit 0 is refused, so running until the window is closed is only had by
            // leaving the option out.
            if (!parseCount(v, o.frames) || o.frames <= 0) {
                error = "--frames wants a positive number (got \"" + v + "\")";
                return std::nullopt;
            }
            framesGiven = true;
        } else if (arg == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (arg == "--screenshot-every") {
            // The one option with two values: in "--screenshot-every 60 shots" the first call
            // takes 60, the second takes the folder, and `i` has moved by two.
            if (!value(v)) return std::nullopt;
            if (!parseCount(v, o.screenshotEvery) || o.screenshotEvery <= 0) {
                error = "--screenshot-every wants a positive number of frames (got \"" + v + "\")";
                return std::nullopt;
            }
            if (!value(o.screenshotDir)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (arg == "--goto") {
            if (!value(o.gotoScreen)) return std::nullopt;
            // Checked while parsing, so a mistyped screen name ends with the list of known ones
            // before anything has started.
            if (!scene::SceneChangeRequest::indexForName(o.gotoScreen, nullptr)) {
                error = "--goto wants one of " + scene::SceneChangeRequest::knownNames() + " (got \"" +
                        o.gotoScreen + "\")";
                return std::nullopt;
            }
        } else if (arg == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (arg == "--start-time") {
            long t = 0;
            if (!value(v)) return std::nullopt;
            if (!parseCount(v, t)) {
                error = "--start-time wants Unix seconds (got \"" + v + "\")";
                return std::nullopt;
            }
            // Being optional, the field keeps a given 0 apart from no option at all.
            o.startTime = t;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    // Returned ahead of the combination tests, so `--help` works beside options that would
    // otherwise be refused together.
    if (o.help) return o;
    // Without a window there is nothing to close, so the frame count is what ends the run.
    if (o.headless && !framesGiven) {
        error = "--headless needs --frames N";
        return std::nullopt;
    }
    // A window runs on the real clock until it is closed: scripted input and numbered screenshots
    // belong to headless runs, and a window's screenshot is taken at its last frame.
    if (!o.headless && !o.inputFile.empty()) {
        error = "--input needs --headless";
        return std::nullopt;
    }
    if (!o.headless && o.screenshotEvery > 0) {
        error = "--screenshot-every needs --headless";
        return std::nullopt;
    }
    if (o.headless && !o.recordFile.empty()) {
        error = "--record needs a window (headless runs replay a recording with --input)";
        return std::nullopt;
    }
    // Tests whether the option was given, not its value: `--start-time 0` is refused in a plain
    // window too.
    if (!o.headless && o.recordFile.empty() && o.startTime) {
        error = "--start-time needs --headless or --record (a plain window runs on the real clock)";
        return std::nullopt;
    }
    if (!o.headless && !o.screenshot.empty() && !framesGiven) {
        error = "--screenshot in a window needs --frames N (the screenshot is of the last frame)";
        return std::nullopt;
    }
    return o;
}
