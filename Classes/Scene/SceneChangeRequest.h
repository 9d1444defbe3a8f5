#pragma once

#include <string>

#include "Event/IEventListener.h"
#include "Layer/SelectIndex.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace scene {

/// \brief A screen change asked for from outside the game (the desktop host's start option),
/// made through the game's own scene-change event.
///
/// Normally the running screen's global menu answers the event. The splash screen has no menu, so
/// while none is there the request answers its own event; either way it is answered once.
class SceneChangeRequest : public platform::Ref, public event::IEventListener {
public:
    /// Set (a boolean in `model::GlobalEntity`) when "equipment" was asked for: the alchemy screen
    /// takes it away and opens its equipment view.
    static constexpr const char* kOpenEquipmentKey = "openEquipment";

    /// The menu index of a screen name: "city", "shop", "adventure", "alchemy", "myshop", "book",
    /// "etc", "adventure_map", "event", "equipment" (the alchemy screen
    /// with its equipment view open). False for any other text.
    static bool indexForName(const std::string& name, layer::SelectIndex* out);
    /// The names `indexForName` knows, joined by ", " (for usage texts).
    static std::string knownNames();
    /// Queues "GlobalMenuLayer::sceneChange()" for the next frame of the running screen. False,
    /// with nothing posted, for an unknown name.
    static bool post(const std::string& screenName, bool fade = false);

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

private:
    explicit SceneChangeRequest(platform::Ref* payload) : payload_(payload) {}

    platform::RefPtr<platform::Ref> payload_;
};

}  // namespace scene
