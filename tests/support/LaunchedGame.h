#pragma once

#include <filesystem>
#include <string>

#include "AuditedLaunch.h"
#include "platform/base/Geometry.h"

namespace platform {
class ControlButton;
class Node;
class Scene;
}  // namespace platform

namespace testsupport {

class TempDir;

/// \brief The real game started in one data folder at one device frame, moved to a screen by name.
///
/// The start-up and the clean-up are the audited launch's; this adds the scene-change request and
/// taps. The database connections live for the process, so tests of one executable share the
/// data folder given.
class LaunchedGame {
public:
    LaunchedGame() = default;
    ~LaunchedGame() { stop(); }
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    /// False (with a test failure) when the game does not launch; screenshots go to `shots`.
    bool start(const TempDir& dataFolder, const platform::Size& frame, const std::filesystem::path& shots);
    /// Posts the change to the screen named `name` ("book", "other", ...) and steps until it runs.
    platform::Scene* open(const std::string& name);
    /// Puts the process-wide state back; once per start.
    void stop();

    static void step(int frames = 1) { AuditedLaunch::step(frames); }
    /// A tap at the node's centre, then two frames.
    static void tap(const platform::Node* node);
    /// Depth first: the first button under `root` whose normal title is `title`.
    static platform::ControlButton* buttonTitled(platform::Node* root, const std::string& title);

    UiAudit& audit() { return launch_.audit(); }

private:
    AuditedLaunch launch_;
    bool started_ = false;
};

}  // namespace testsupport
