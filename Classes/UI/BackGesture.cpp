/*
 * Finds the button that the back gesture should press and sends it the events of a tap. A
 * depth-first search locates the topmost back-like button or stops at a modal layer; the direct
 * children of that button's parent are then compared by rank. perform() uses the same lookup as
 * findButton(), so both agree on the target.
 */
#include "UI/BackGesture.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Layer/ModalDialogLayer.h"
#include "UI/ModalLayer.h"
#include "platform/app/Director.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/ControlButton.h"

namespace myui {

namespace {
// In order of preference when one window offers several: a step back before cancelling, cancelling
// before closing.
constexpr std::array<std::string_view, 3> kMembers = {"backButton", "cancelButton", "closeButton"};
constexpr std::array<std::string_view, 3> kHandlers = {"onBack", "onCancel", "onClose"};
constexpr int kNotBack = 3;

// Gives the lowest matching index, from the bound name or from a handler: a button named
// "closeButton" (2) with the handler "onBack" (0) ranks 0. With no match the result is kNotBack,
// which is above every valid rank.
int rank(const platform::ControlButton& button) {
    int best = kNotBack;
    for (int i = 0; i < kNotBack; ++i) {
        if (button.getName() == kMembers[i]) best = std::min(best, i);
        for (const std::string& handler : button.getBoundHandlerNames())
            if (handler == kHandlers[i]) best = std::min(best, i);
    }
    return best;
}

bool isModal(platform::Node* node) {
    return platform::dyncast<layer::ModalDialogLayer>(node) || platform::dyncast<ModalLayer>(node);
}

enum class Found { Nothing, Button, Blocked };

// Topmost first: children in reverse draw order, then the node itself.
Found search(platform::Node* node, platform::ControlButton*& out) {
    // A hidden node hides its whole subtree from the search, modal layers included.
    if (!node || !node->isVisible()) return Found::Nothing;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Found f = search(it->get(), out);
        if (f != Found::Nothing) return f;
    }
    if (auto* button = platform::dyncast<platform::ControlButton>(node);
        button && rank(*button) != kNotBack) {
        out = button;
        return Found::Button;
    }
    // Tested only after the children, so a modal layer's own back button wins over the block.
    return isModal(node) ? Found::Blocked : Found::Nothing;
}
}  // namespace

bool BackGesture::isBackButton(const platform::ControlButton& button) {
    return rank(button) != kNotBack;
}

platform::ControlButton* BackGesture::findButton(platform::Node* scene) {
    platform::ControlButton* first = nullptr;
    if (search(scene, first) != Found::Button) return nullptr;
    platform::Node* window = first->getParent();
    if (!window) return first->isEnabled() ? first : nullptr;
    // The buttons beside it belong to the same window: the most back-like enabled one of them.
    platform::ControlButton* best = nullptr;
    // Starting at kNotBack filters out ordinary buttons, and the strict comparison keeps the
    // earlier child on a tie. A disabled Back beside an enabled Close yields Close.
    int bestRank = kNotBack;
    for (const auto& child : window->getChildren()) {
        auto* button = platform::dyncast<platform::ControlButton>(child.get());
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        if (const int r = rank(*button); r < bestRank) {
            best = button;
            bestRank = r;
        }
    }
    return best;
}

bool BackGesture::perform(platform::Node* scene) {
    if (!platform::Director::getInstance().getTouchDispatcher().isDispatchEvents()) return false;
    // Held for the whole call, because the handler may close the window that owns the button.
    platform::RefPtr<platform::ControlButton> button(findButton(scene));
    if (!button) return false;
    button->sendActionsForControlEvents(platform::ControlEvent::TouchDown |
                                        platform::ControlEvent::TouchUpInside);
    return true;
}

}  // namespace myui
