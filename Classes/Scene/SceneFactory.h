#pragma once

#include <functional>

#include "Scenes.h"

namespace scene {

class BaseScene;

/// \brief Creates the screen for a `Scenes` value.
///
/// Each screen adds its creator to the table in SceneFactory.cpp when it is built; an index
/// without a screen is logged as an error and creates nothing, so navigation keeps the screen it
/// is on instead of crashing.
class SceneFactory {
public:
    /// Returns an autoreleased screen.
    using Creator = std::function<BaseScene*()>;

    static bool hasScene(Scenes value);
    /// A new autoreleased screen, or null (with an error in the log) when `value` has none.
    static BaseScene* create(Scenes value);
    /// Replaces the creator of `value`; an empty creator removes it. Tests put their own small
    /// screens in with this.
    static void setCreator(Scenes value, Creator creator);
    /// Back to the screens the game itself provides.
    static void restoreDefaults();
};

}  // namespace scene
