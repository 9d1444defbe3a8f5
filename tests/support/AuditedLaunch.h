#pragma once

#include <filesystem>
#include <memory>

#include "UiAudit.h"
#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"

class AppDelegate;

namespace platform {
class AudioEngine;
class View;
}  // namespace platform

namespace testsupport {

/// \brief The game's real start-up at one device frame with the UI audit's renderer in place, and
/// everything the run leaves in the process-wide singletons cleared again afterwards.
class AuditedLaunch {
public:
    AuditedLaunch();
    ~AuditedLaunch();

    /// Points the files at `writable`, installs the audit (screenshots into `screenshots`) and a
    /// recording audio engine, makes the view and launches; false when the launch fails.
    bool start(const platform::Size& frame, const std::filesystem::path& writable,
               const std::filesystem::path& screenshots);
    void stop();

    UiAudit& audit() { return *audit_; }
    static void step(int frames = 1);

private:
    std::unique_ptr<platform::AudioEngine> previousAudio_;
    std::unique_ptr<UiAudit> audit_;
    platform::RefPtr<platform::View> view_;
    std::unique_ptr<AppDelegate> delegate_;
};

}  // namespace testsupport
