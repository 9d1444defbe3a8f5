#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

/// \brief The one clock of the process: Unix seconds, local-time hours and milliseconds.
///
/// By default it reads the system clock. Tests and the headless host fix it (`setUnixTime`) and move
/// it (`advance`) independently of frames; while fixed, milliseconds move only with `advance`.
namespace Clock {

std::time_t unixTime();
/// Milliseconds on a monotonic scale (only differences are meaningful).
std::int64_t milliseconds();
/// Local-time hour (0-23) of a Unix time, in the process's time zone.
int localHour(std::time_t t);

/// Fixes the clock at `t` Unix seconds (milliseconds continue from their current value).
void setUnixTime(std::time_t t);
/// Moves a fixed clock forward (or back, with a negative value) by `seconds`; fixes it first if needed.
void advance(double seconds);
bool isFixed();
/// Returns to the system clock.
void useSystemClock();

}  // namespace Clock

}  // namespace platform
