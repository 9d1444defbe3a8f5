#include "Util/Util.h"

#include <array>
#include <climits>
#include <cstddef>

#include "platform/base/Clock.h"

namespace util {

namespace {

std::string& serverAppVersion() {
    static std::string version;
    return version;
}

struct ParsedVersion {
    std::array<long long, 3> parts{0, 0, 0};
    bool hasDigit = false;
};

// Leading digits of each "."-separated piece; anything else in a piece is ignored.
ParsedVersion parseVersion(const std::string& text) {
    ParsedVersion parsed;
    std::size_t piece = 0;
    bool inDigits = true;
    for (char c : text) {
        if (c == '.') {
            ++piece;
            inDigits = true;
            if (piece >= parsed.parts.size()) break;
            continue;
        }
        if (c < '0' || c > '9') {
            inDigits = false;
            continue;
        }
        if (!inDigits) continue;
        parsed.hasDigit = true;
        long long& value = parsed.parts[piece];
        value = value > (LLONG_MAX - 9) / 10 ? LLONG_MAX : value * 10 + (c - '0');
    }
    return parsed;
}

}  // namespace

long Util::getUnixtime() { return static_cast<long>(platform::Clock::unixTime()); }

bool Util::checkElapsedNextHour(long since) {
    const long now = getUnixtime();
    if (now - since > 3600) return true;
    return platform::Clock::localHour(static_cast<std::time_t>(since)) !=
           platform::Clock::localHour(static_cast<std::time_t>(now));
}

std::string Util::formatMoney(long long amount) { return std::to_string(amount) + " G"; }

bool Util::isVersionLower(const std::string& installed, const std::string& server) {
    const ParsedVersion mine = parseVersion(installed);
    const ParsedVersion newest = parseVersion(server);
    if (!mine.hasDigit || !newest.hasDigit) return false;
    for (std::size_t i = 0; i < mine.parts.size(); ++i) {
        if (mine.parts[i] != newest.parts[i]) return mine.parts[i] < newest.parts[i];
    }
    return false;
}

bool Util::isAppUpdate() { return isVersionLower(getAppVersion(), getServerAppVersion()); }

const std::string& Util::getServerAppVersion() { return serverAppVersion(); }

void Util::setServerAppVersion(const std::string& version) { serverAppVersion() = version; }

std::string Util::getAppVersion() { return std::string(); }

void Util::finishApplication() {}

}  // namespace util
