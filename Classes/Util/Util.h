#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/base/Geometry.h"

namespace util {

/// \brief The game's small helpers: time, money text, version comparison and screen geometry.
class Util {
public:
    /// Whole seconds since the Unix epoch, from the platform clock.
    static std::int64_t getUnixtime();
    /// True when more than an hour has passed since `since`, or the local hour has changed.
    static bool checkElapsedNextHour(std::int64_t since);
    /// The amount in decimal followed by " G", without digit grouping.
    static std::string formatMoney(long long amount);

    /// True when `installed` is lower than `server` in its first three numbers. Both texts come
    /// from outside (the server's reply, the host), so a missing or non-numeric part counts as
    /// 0, huge numbers are clamped, and a text without any digit never asks for an update.
    static bool isVersionLower(const std::string& installed, const std::string& server);
    /// True when the installed application is older than the version the server reported.
    static bool isAppUpdate();
    /// The version text the server reported at login ("" before any login).
    static const std::string& getServerAppVersion();
    /// Stored by the server client when a login reply names the newest version.
    static void setServerAppVersion(const std::string& version);
    /// The installed version as the host application reports it; empty when the host cannot
    /// tell, which never asks for an update.
    static std::string getAppVersion();
    /// The host's identifiers ("net/mirtak/game/Util"); each is empty when the host lacks it.
    static std::string getUniqueueId();
    static std::string getOSName();
    static std::string getDeviceName();
    /// Starts the ad SDK once per process; a failed start is tried again by the next call.
    static void initAppCCloud();
    /// The update dialog calls this; the application is left running on purpose.
    static void finishApplication();

    /// The window without the ad strip at the bottom.
    static platform::Size getViewSize();
    /// The bottom-left corner above the ad strip.
    static platform::Point getOrigin();
    static platform::Point getOriginCenter();

};

}  // namespace util
