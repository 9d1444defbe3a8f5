#pragma once

#include "platform/app/ApplicationDelegate.h"

namespace platform {

/// \brief The running application: the host reports launch, background, foreground and end to it,
/// and it passes them on to the game's delegate.
class Application {
public:
    static Application& getInstance();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The delegate is not owned.
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* getDelegate() const { return delegate_; }

    /// Runs the delegate's start-up once; later calls return the first result.
    bool launch();
    bool isLaunched() const { return launched_; }
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }
    /// Ends the director's scenes and forgets the delegate (the host then destroys it).
    void terminate();
    /// The game asks the host to end the run (a player's "quit"); the host's loop stops at the
    /// end of the frame.
    void requestQuit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }

private:
    Application() = default;
    ApplicationDelegate* delegate_ = nullptr;
    bool launched_ = false;
    bool launchResult_ = false;
    bool background_ = false;
    bool quitRequested_ = false;
};

}  // namespace platform
