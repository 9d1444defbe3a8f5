#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/Geometry.h"

class AppDelegate;

namespace platform {
class AudioEngine;
class ControlButton;
class Node;
class Scene;
class View;
}  // namespace platform

namespace testsupport {

class TempDir;
class UiAudit;

/// \brief The real game started in one data folder at one device frame, as a player meets it.
///
/// `start` launches the application (quiet audio, the built assets), optionally makes a UI audit
/// for the frame first, and `open` moves to a screen through the scene-change request. `stop`
/// (also the destructor) puts the bus, the director and the audio back. The database connections
/// live for the process, so tests of one executable share the data folder given.
class LaunchedGame {
public:
    LaunchedGame();
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    /// False (with a test failure) when the game does not launch.
    bool start(const TempDir& dataFolder, const platform::Size& frame, bool withAudit);
    /// Posts the change to the screen named `name` ("book", "other", ...) and steps until it runs.
    platform::Scene* open(const std::string& name);
    void stop();

    static void step(int frames = 1);
    /// A tap at the node's centre, then two frames.
    static void tap(const platform::Node* node);

    /// Depth first: the first button under `root` whose normal title is `title`.
    static platform::ControlButton* buttonTitled(platform::Node* root, const std::string& title);

    UiAudit* audit() const { return audit_.get(); }

private:
    std::unique_ptr<platform::AudioEngine> previousAudio_;
    std::unique_ptr<UiAudit> audit_;
    platform::RefPtr<platform::View> view_;
    std::unique_ptr<AppDelegate> delegate_;
    bool started_ = false;
};

}  // namespace testsupport
