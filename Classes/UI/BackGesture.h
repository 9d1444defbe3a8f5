#pragma once

namespace platform {
class ControlButton;
class Node;
}  // namespace platform

namespace myui {

/// \brief The phone's back gesture (Esc on the desktop): presses the Close, Cancel or Back button
/// of the topmost open dialog or window, and does nothing when that button is hidden or disabled.
///
/// A back button is a button bound under "closeButton", "cancelButton" or "backButton", or one a
/// layout document gave the handler "onClose", "onCancel" or "onBack"; new windows and dialogs get
/// the gesture by following those names. The search runs over the scene from the top of the draw
/// order down: the first back button met decides, and a modal layer (dialog or window that takes
/// every touch) without one ends the search, so nothing under it is pressed. When the window offers
/// several beside each other, Back goes before Cancel, and Cancel before Close.
class BackGesture {
public:
    /// The button the gesture would press in `scene`, or null.
    static platform::ControlButton* findButton(platform::Node* scene);
    /// Presses it as a tap would (touch-down, then touch-up-inside). False when nothing was pressed,
    /// also while touches are switched off (a screen change in progress).
    static bool perform(platform::Node* scene);
    static bool isBackButton(const platform::ControlButton& button);
};

}  // namespace myui
