#pragma once

#include <string>

namespace fuzz {

/// \brief One fuzz input as the headless host's input file: parsed, then every frame's commands
/// looked up and delivered (touches to a scene of a touch layer, a button and a scroll view; the
/// back gesture as the host performs it).
///
/// Breaking a rule of the parser (a refusal that names no line, a message with a raw control
/// character, commands lost or doubled by the per-frame look-up) aborts, so a fuzzer counts it.
class InputFuzzEntry {
public:
    struct Outcome {
        bool parsed = false;
        std::string error;
        int commands = 0;
        int touchesDelivered = 0;
    };

    static Outcome run(const std::string& input);
};

}  // namespace fuzz
