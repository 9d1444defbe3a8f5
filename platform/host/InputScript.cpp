#include "platform/host/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <fstream>
#include <iterator>

namespace platform {

namespace {
bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    // Read as a double: a value below the float range (1e-40) is a coordinate all the same,
    // where std::stof would call it out of range.
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

// What the file said, with control characters shown as \xNN so a message never drives the
// terminal it is printed on.
std::string quoted(const std::string& word) {
    std::string out;
    for (char ch : word) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return "\"" + out + "\"";
}

bool readInteger(std::istringstream& in, long& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        std::size_t used = 0;
        out = std::stol(word, &used);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

struct ByFrame {
    bool operator()(const InputScript::Command& c, long frame) const { return c.frame < frame; }
    bool operator()(long frame, const InputScript::Command& c) const { return frame < c.frame; }
};

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::istringstream frameIn(first);
        Command c;
        c.line = number;
        if (!readInteger(frameIn, c.frame) || c.frame < 0) return fail("a frame number (0 or more) comes first");
        std::string verb;
        if (!(in >> verb)) return fail("a command follows the frame number");
        using K = Command::Kind;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            c.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : verb == "up" ? K::Up : K::Cancel;
            long id = 0;
            if (!readInteger(in, id) || id < 0 || id > 1000) return fail(verb + " needs a touch id from 0 to 1000");
            c.id = static_cast<int>(id);
            if (!readNumber(in, c.at.x) || !readNumber(in, c.at.y)) return fail(verb + " needs x and y");
        } else if (verb == "tap") {
            c.kind = K::Tap;
            if (!readNumber(in, c.at.x) || !readNumber(in, c.at.y)) return fail("tap needs x and y");
        } else if (verb == "background" || verb == "foreground") {
            c.kind = verb == "background" ? K::Background : K::Foreground;
        } else if (verb == "back") {
            c.kind = K::Back;
        } else if (verb == "clock") {
            c.kind = K::Clock;
            // A year either way is plenty for trying out anything that waits on real time.
            if (!readInteger(in, c.seconds) || c.seconds < -31622400 || c.seconds > 31622400)
                return fail("clock needs whole seconds, at most a year either way");
        } else {
            return fail("unknown command " + quoted(verb));
        }
        std::string extra;
        if (in >> extra) return fail("unexpected " + quoted(extra) + " at the end");
        script.commands_.push_back(c);
    }
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // A file of the person running the host, not an asset: no search paths.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(data, error);
}

std::vector<InputScript::Command> InputScript::commandsAt(long frame) const {
    // The commands are sorted by frame: a search per frame, so a long file costs no scan per frame.
    auto [first, last] = std::equal_range(commands_.begin(), commands_.end(), frame, ByFrame{});
    return std::vector<Command>(first, last);
}

}  // namespace platform
