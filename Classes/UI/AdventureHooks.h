#pragma once

#include <functional>
#include <string>

namespace platform {
class Node;
}

namespace myui {

/// \brief What the world map and its preparation window need from parts that come later (the
/// script runner, the message boxes, the equipment window). Each does nothing until the game
/// installs the real one.
struct AdventureHooks {
    std::function<void(const std::string& scriptName)> runScript;
    std::function<void(const std::string& messageKey)> showMessage;
    std::function<void(bool modal)> setMessagesModal;
    std::function<void(bool visible)> setMessagesVisible;
    /// Opens the equipment window; false when there is none yet.
    std::function<bool(platform::Node* parent)> openEquipment;

    /// Installs `hooks`; a missing one keeps its do-nothing default.
    static void install(AdventureHooks hooks);
    static const AdventureHooks& get();
};

}  // namespace myui
