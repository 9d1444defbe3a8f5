#pragma once

#include <functional>
#include <string>

#include "platform/base/Geometry.h"

namespace util {

/// \brief How the script runner reaches the message boxes. Each part may be left empty; the
/// runner then only logs what a script asked for.
struct ScriptMessagePresenter {
    /// The runner's message box settings, applied before a script's messages are shown.
    struct Settings {
        bool modal = false;
        platform::Point position;
        platform::Color3B color{0, 0, 0};
        float opacity = 100.0f;
    };

    /// Shows the messages of a text key in tap mode, without a delegate.
    std::function<void(const Settings& settings, const std::string& textKey)> show;
    /// Clears every message box.
    std::function<void()> hide;
    /// Holds back advancing to the next message (and hides the arrow) while true.
    std::function<void(bool wait)> setWait;
    std::function<void(int z)> setZOrder;
    /// Height of the message box now shown (0 when none), for the content centre scripts ask for.
    std::function<float()> boxHeight;
};

}  // namespace util
