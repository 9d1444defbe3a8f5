#pragma once

namespace platform {

/// \brief The game's side of the application life cycle.
class ApplicationDelegate {
public:
    /// Called when the application object is destroyed (the game shuts its services down here).
    virtual ~ApplicationDelegate() = default;
    /// Start-up; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace platform
