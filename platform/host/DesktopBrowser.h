#pragma once

#include <string>
#include <vector>

namespace platform {

/// \brief The device browser on the desktop: `xdg-open` when a display is there, only recorded otherwise.
///
/// Only http and https addresses without control characters are opened; the address reaches
/// `xdg-open` as one argument of a spawned process, never through a shell.
class DesktopBrowser {
public:
    /// One request of the game, whether it was opened or not.
    struct Launch {
        std::string url;
        bool accepted = false;
        bool opened = false;
    };

    /// Without `openWithSystem` (headless runs and tests) nothing is started.
    explicit DesktopBrowser(bool openWithSystem) : openWithSystem_(openWithSystem) {}

    /// True when the address was accepted (and, with a display, handed to xdg-open).
    bool launch(const std::string& url);
    const std::vector<Launch>& launches() const { return launches_; }

    static bool isSafeUrl(const std::string& url);
    /// True when an X11 or Wayland display is set in the environment.
    static bool hasDisplay();

private:
    bool openWithSystem_;
    std::vector<Launch> launches_;
};

}  // namespace platform
