/*
 * Collects small helpers that mostly ask the platform: time from the clock, identifiers from the
 * host application, and view geometry from the window. The server client stores the newest version
 * text here, and isAppUpdate compares it with the version the host reports. That text and the ad
 * start flag are the only state kept between calls.
 */
#include "Util/Util.h"

#include <array>
#include <climits>
#include <cstddef>

#include <BuildSettings.h>

#include "Analytics/AppCCloudPlugin.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"

namespace util {

namespace {

bool gAppCCloudStarted = false;

std::string& serverAppVersion() {
    static std::string version;
    return version;
}

struct ParsedVersion {
    std::array<long long, 3> parts{0, 0, 0};
    bool hasDigit = false;
};

// The first run of digits in each "."-separated piece: text before it (" ", "v") and after it
// ("-beta") is ignored, so a decorated version still reads as the number it names.
ParsedVersion parseVersion(const std::string& text) {
    ParsedVersion parsed;
    std::size_t piece = 0;
    bool seenDigit = false;
    bool ended = false;
    for (char c : text) {
        if (c == '.') {
            ++piece;
            seenDigit = false;
            ended = false;
            // Stops at the third dot, before piece could index past the three parts.
            if (piece >= parsed.parts.size()) break;
            continue;
        }
        if (c < '0' || c > '9') {
            if (seenDigit) ended = true;
            continue;
        }
        if (ended) continue;
        seenDigit = true;
        parsed.hasDigit = true;
        long long& value = parsed.parts[piece];
        // Checked before multiplying, because signed overflow is undefined. A clamped value stays
        // at LLONG_MAX whatever digits follow.
        value = value > (LLONG_MAX - 9) / 10 ? LLONG_MAX : value * 10 + (c - '0');
    }
    return parsed;
}

}  // namespace

std::int64_t Util::getUnixtime() { return static_cast<std::int64_t>(platform::Clock::unixTime()); }

bool Util::checkElapsedNextHour(std::int64_t since) {
    const std::int64_t now = getUnixtime();
    // The hour comparison alone would miss a full day: 10:15 today and 10:15 tomorrow share the
    // same local hour. It covers the short spans instead, such as 10:59 to 11:01.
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
        // The first difference decides, compared as numbers: 1.9.5 is lower than 1.10.0 because 9
        // < 10, although plain text order says otherwise.
        if (mine.parts[i] != newest.parts[i]) return mine.parts[i] < newest.parts[i];
    }
    return false;
}

bool Util::isAppUpdate() { return isVersionLower(getAppVersion(), getServerAppVersion()); }

const std::string& Util::getServerAppVersion() { return serverAppVersion(); }

void Util::setServerAppVersion(const std::string& version) { serverAppVersion() = version; }

namespace {

// A static "()Ljava/lang/String;" method of the host's identifier class; empty when it is missing.
std::string hostIdentifier(const char* method) {
    platform::HostBridge& bridge = platform::HostBridge::shared();
    platform::HostMethodInfo info;
    // The name and signature must match the host's Java method exactly; a failed lookup is logged
    // and gives an empty string.
    if (!bridge.getStaticMethodInfo(info, "net/mirtak/game/Util", method, "()Ljava/lang/String;")) {
        PLATFORM_LOG_ERROR("Failed to get method id of %s", method);
        return std::string();
    }
    return bridge.callStaticMethod(info).asText();
}

}  // namespace

std::string Util::getAppVersion() { return hostIdentifier("getAppVersion"); }

std::string Util::getUniqueueId() { return hostIdentifier("getAdvertisingId"); }

std::string Util::getOSName() { return hostIdentifier("getOSName"); }

std::string Util::getDeviceName() { return hostIdentifier("getDeviceName"); }

void Util::initAppCCloud() {
    if (gAppCCloudStarted) return;
    PLATFORM_LOG_INFO("------------ AppCCloudPlugin:: init start.");
    AppCCloudPlugin::setOptions(4112);
    AppCCloudPlugin::setMK_iOS(settings::kAdMediaKey);
    if (AppCCloudPlugin::start()) {
        PLATFORM_LOG_INFO("------------ AppCCloudPlugin:: init success..");
        // Set only after a successful start, which is what lets a later call try again.
        gAppCCloudStarted = true;
    } else {
        PLATFORM_LOG_INFO("------------ AppCCloudPlugin:: init failed..");
    }
}

void Util::finishApplication() {}


platform::Size Util::getViewSize() {
    const platform::Size window = platform::Director::getInstance().getWinSize();
    // The 50 units taken off here are the same 50 that getOrigin moves up, so the two must change
    // together. In a 640 by 960 window the view is 640 by 910 and its centre lies at (320, 505).
    return platform::Size(window.width, window.height - 50);
}

platform::Point Util::getOrigin() { return platform::Point(0, 50); }

platform::Point Util::getOriginCenter() {
    const platform::Size view = getViewSize();
    return getOrigin() + platform::Point(view.width * 0.5f, view.height * 0.5f);
}

}  // namespace util
