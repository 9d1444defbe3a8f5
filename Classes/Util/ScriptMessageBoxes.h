#pragma once

namespace util {

/// \brief Connects the script runner's messages to the game's message boxes, so a tutorial's
/// dialogue is shown and its "message finished" callbacks come when the player taps through.
class ScriptMessageBoxes {
public:
    static void install();
};

}  // namespace util
