#pragma once

#include <ctime>
#include <functional>

#include "HostOptions.h"

/// \brief Runs the game on the desktop: in a window with sound, or headless with a virtual clock.
class DesktopApplication {
public:
    explicit DesktopApplication(HostOptions options) : options_(std::move(options)) {}
    /// The process exit code.
    int run();
    /// Called at the start of every window frame, before the window's events are read (tests
    /// push synthetic window events here).
    void setFrameHook(std::function<void(long frame)> hook) { frameHook_ = std::move(hook); }

private:
    bool prepareFolders();
    int runWindow();
    int runHeadless();
    std::time_t startTime() const;

    HostOptions options_;
    std::function<void(long frame)> frameHook_;
};
