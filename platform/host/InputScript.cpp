#include "platform/host/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <fstream>
#include <iterator>

namespace platform {

namespace {
bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        std::size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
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
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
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
    std::vector<Command> out;
    for (const auto& c : commands_)
        if (c.frame == frame) out.push_back(c);
    return out;
}

}  // namespace platform
