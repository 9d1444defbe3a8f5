#pragma once

#include "HostOptions.h"

/// \brief Runs the game on the desktop: in a window with sound, or headless with a virtual clock.
class DesktopApplication {
public:
    explicit DesktopApplication(HostOptions options) : options_(std::move(options)) {}
    /// The process exit code.
    int run();

private:
    bool prepareFolders();
    int runWindow();
    int runHeadless();

    HostOptions options_;
};
