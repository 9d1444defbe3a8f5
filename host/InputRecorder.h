#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/input/TouchDispatcher.h"

/// \brief Writes a play session in the `--input` format, so that a headless run can replay it.
///
/// Every line is flushed at once: a recording that ends in a crash keeps everything up to it.
/// Points are written in the shortest form that reads back to the same value, so the replay feeds
/// the very numbers the window fed.
class InputRecorder {
public:
    /// The run conditions the replay needs, written as a comment at the top.
    struct Conditions {
        std::time_t startTime = 0;
        int width = 0;
        int height = 0;
        std::string gotoScreen;
    };

    /// Null with `error` set when `path` cannot be written.
    static std::unique_ptr<InputRecorder> open(const std::string& path, const Conditions& conditions,
                                               std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// The frame that the following commands come before.
    void setFrame(long frame) { frame_ = frame; }
    void touch(platform::TouchDispatcher::FeedPhase phase, int id, const platform::Point& at);
    void background() { line("background"); }
    void foreground() { line("foreground"); }
    void back() { line("back"); }
    /// Notes how many frames ran and the command that replays them; false when the file could not
    /// be written completely.
    bool finish(long frames);

    /// The headless command line that replays `frames` frames of a recording at `path`.
    static std::string replayCommand(const std::string& path, const Conditions& conditions, long frames);

private:
    InputRecorder(std::FILE* file, std::string path, Conditions conditions)
        : file_(file), path_(std::move(path)), conditions_(std::move(conditions)) {}
    void line(const std::string& command);

    std::FILE* file_;
    std::string path_;
    Conditions conditions_;
    long frame_ = 0;
    bool failed_ = false;
};
