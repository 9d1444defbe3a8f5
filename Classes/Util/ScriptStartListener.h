#pragma once

#include "Event/IEventListener.h"
#include "platform/base/Ref.h"

namespace util {

/// \brief Starts the script named by a "ScriptRunner::runScript()" request (the payload is its
/// key), so a screen can start a tutorial without holding the runner itself.
///
/// A listener of its own rather than the runner: the runner leaves every bus key whenever a
/// script starts or finishes, and the requests must be heard at any time.
class ScriptStartListener : public platform::Ref, public event::IEventListener {
public:
    static constexpr const char* kStartEvent = "ScriptRunner::runScript()";

    /// Registers the one listener on the bus; calling it again changes nothing.
    static void install();

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

private:
    ScriptStartListener() = default;
};

}  // namespace util
