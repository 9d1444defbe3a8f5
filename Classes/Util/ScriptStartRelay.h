#pragma once

#include "Event/IEventListener.h"
#include "platform/base/Ref.h"

namespace util {

/// \brief Starts the scripts that screens ask for on the bus ("ScriptRunner::runScript()" with the
/// script name): the city asks this way so it does not depend on the runner.
///
/// A separate listener because the runner drops all of its own registrations whenever a script
/// starts or finishes.
class ScriptStartRelay : public platform::Ref, public event::IEventListener {
public:
    static constexpr const char* kStartEvent = "ScriptRunner::runScript()";

    /// The one relay; made on first use and never destroyed.
    static ScriptStartRelay* shared();
    /// Registers the relay (again after a bus reset; never twice).
    static void install();
    static void uninstall();
    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;
};

}  // namespace util
