#pragma once

#include <cstdint>
#include <functional>

namespace platform {
class Node;
class Ref;
}  // namespace platform

namespace platform::layout {

/// Called with the menu item that was activated.
using MenuHandler = std::function<void(Ref* sender)>;
/// Called with the control and the event bit that happened.
using ControlHandler = std::function<void(Ref* sender, std::uint32_t event)>;
/// Called by a sequence's callback keyframe with the document root that runs the sequence.
using CallFuncHandler = std::function<void(Node* sender)>;

}  // namespace platform::layout
