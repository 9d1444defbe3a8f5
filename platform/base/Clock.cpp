/*
 * Answers time queries from the system or from two fixed counters, chosen by one flag that
 * setUnixTime and advance switch on and useSystemClock switches off.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <cmath>

namespace platform::Clock {

namespace {
bool gFixed = false;
double gFixedUnix = 0;       // seconds, fractional so that small advances add up
double gFixedMillis = 0;

std::int64_t systemMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::time_t unixTime() {
    // Two advances of 0.5 from 100 read as 100 and then 101.
    if (gFixed) return static_cast<std::time_t>(std::floor(gFixedUnix));
    return std::time(nullptr);
}

std::int64_t milliseconds() {
    if (gFixed) return static_cast<std::int64_t>(std::floor(gFixedMillis));
    return systemMillis();
}

int localHour(std::time_t t) {
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts.tm_hour;
}

void setUnixTime(std::time_t t) {
    // Taken only when the clock goes from running to fixed; setting the time again moves Unix time
    // but leaves milliseconds alone.
    if (!gFixed) gFixedMillis = static_cast<double>(systemMillis());
    gFixed = true;
    gFixedUnix = static_cast<double>(t);
}

void advance(double seconds) {
    if (!gFixed) setUnixTime(std::time(nullptr));
    gFixedUnix += seconds;
    gFixedMillis += seconds * 1000.0;
}

bool isFixed() { return gFixed; }

void useSystemClock() { gFixed = false; }

}  // namespace platform::Clock
