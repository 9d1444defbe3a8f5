#pragma once

#include "Layer/SelectIndex.h"
#include "Scenes.h"

namespace event {
class Event;
}

namespace scene {

/// \brief Switches screens through the loading screen; the global menu's scene change uses it.
class SceneChanger {
public:
    /// The key of the scene-change event; its payload is a `layer::SelectIndexObject`.
    static constexpr const char* kSceneChangeKey = "GlobalMenuLayer::sceneChange()";

    /// False, with an error in the log, when the index opens no screen: the current one stays.
    static bool changeScene(int index, bool fade);
    /// With a fade: half a second to black into the loading screen and half a second out.
    static bool changeScene(Scenes scenes, bool fade);
    /// Handles "GlobalMenuLayer::sceneChange()"; true when the event was that one and it switched.
    static bool handleSceneChangeEvent(event::Event* event);
};

}  // namespace scene
