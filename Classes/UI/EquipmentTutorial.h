#pragma once

namespace myui {

/// \brief The equipment lesson: while tutorial 15 is cleared and 16 is not, the equipment windows
/// keep the player on one path and report each step to the running script.
class EquipmentTutorial {
public:
    static constexpr int kStarted = 15;
    static constexpr int kDone = 16;
    /// The one item the lesson lets the player choose.
    static constexpr int kItemId = 214;

    static bool isRunning();
    /// Posts "ScriptRunner::callScriptFunc()" with `step`.
    static void report(int step);
    /// Clears tutorial 16 and queues the change to the alchemy screen.
    static void finish();
};

}  // namespace myui
