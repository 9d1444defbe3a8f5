#pragma once

#include <sys/types.h>

#include <string>

namespace desktoptest {

/// \brief A private X server (Xvfb) for one test process: SDL opens real windows on it.
///
/// Sets DISPLAY and the SDL video driver for this process while it lives, and stops the server
/// (the one it started, by its process id) when destroyed. While it lives the leak checker of the
/// sanitizer build ignores new allocations: the X and video driver libraries keep caches they never
/// free and, built without frame pointers, cannot be named in suppressions. The game's own code is
/// leak-checked by the headless tests.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// False with `error()` saying why when no server could be started.
    bool ok() const { return !display_.empty(); }
    const std::string& error() const { return error_; }

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1280;

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace desktoptest
