/*
 * Writes a recording as text, one command a line behind the number of its frame. `open` creates
 * the file and its header, `setFrame` sets the number that later commands carry, and `finish` adds
 * the frame count and closes. Write errors along the way do not interrupt play: they collect in
 * `failed_`, and `finish` reports them.
 */
#include "InputRecorder.h"

#include <charconv>
#include <filesystem>

namespace {
// `to_chars` ignores the locale, so the decimal sign is a point everywhere. It writes no
// terminating zero, hence the string built from two pointers.
std::string number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A path as the shell reads it back, for the replay command shown in the comments.
std::string quoted(const std::string& path) {
    const bool plain = !path.empty() && path.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789/._-+:,=@%") == std::string::npos;
    if (plain) return path;
    // Single quotes keep everything literal except a single quote, so each one closes the string,
    // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

const char* verb(platform::TouchDispatcher::FeedPhase phase) {
    using P = platform::TouchDispatcher::FeedPhase;
    switch (phase) {
        case P::Began:
            return "down";
        case P::Moved:
            return "move";
        case P::Ended:
            return "up";
        case P::Cancelled:
            return "cancel";
    }
    // Reached only by a value outside the enum.
    return "cancel";
}
}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, const Conditions& conditions,
                                                   std::string& error) {
    // With an error code, a path that does not exist yet gives false instead of an exception.
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path, ec)) {
        error = "cannot record into \"" + path + "\": not a file name";
        return nullptr;
    }
    // The person's own file, named on their command line: opened as given, never through a shell.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path;
        return nullptr;
    }
    // From here the recorder owns the file and its destructor closes it. The constructor is
    // private, which rules out `make_unique`.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(file, path, conditions));
    std::fprintf(file,
                 "# alchemy input recording: frame, command, arguments (see README, \"Running headless\").\n"
                 "# Replay from a copy of the data folder as it was when the recording started:\n"
                 "#   %s\n",
                 replayCommand(path, conditions, 0).c_str());
    // A header that cannot be flushed does not fail the opening; it makes `finish` return false.
    recorder->failed_ = std::fflush(file) != 0;
    return recorder;
}

InputRecorder::~InputRecorder() {
    // Still open only when `finish` was not called; the file then lacks the closing line with the
    // frame count.
    if (file_) std::fclose(file_);
}

// The header is written before the length is known, so it passes 0 and shows "--frames N";
// `finish` passes the real count.
std::string InputRecorder::replayCommand(const std::string& path, const Conditions& c, long frames) {
    std::string command = "alchemy --headless --input " + quoted(path) + " --frames " +
                          (frames > 0 ? std::to_string(frames) : std::string("N")) + " --start-time " +
                          std::to_string(static_cast<long long>(c.startTime)) + " --size " +
                          std::to_string(c.width) + "x" + std::to_string(c.height);
    if (!c.gotoScreen.empty()) command += " --goto " + c.gotoScreen;
    return command + " --data-dir DIR --screenshot end.png";
}

// Began for id 0 at (12.5, 40) in frame 7 becomes "7 down 0 12.5 40".
void InputRecorder::touch(platform::TouchDispatcher::FeedPhase phase, int id, const platform::Point& at) {
    line(std::string(verb(phase)) + " " + std::to_string(id) + " " + number(at.x) + " " + number(at.y));
}

void InputRecorder::line(const std::string& command) {
    if (!file_) return;
    if (std::fprintf(file_, "%ld %s\n", frame_, command.c_str()) < 0 || std::fflush(file_) != 0)
        failed_ = true;
}

bool InputRecorder::finish(long frames) {
    // A second call writes nothing and repeats the first result.
    if (!file_) return !failed_;
    std::fprintf(file_, "# %ld frames ran: %s\n", frames, replayCommand(path_, conditions_, frames).c_str());
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
