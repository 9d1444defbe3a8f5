#pragma once

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "Util/IScriptValueBinder.h"

namespace scene {

/// \brief An empty stage with the header and a disabled menu on which a story script runs; the
/// screen before names the script under "EventScene:script_name".
///
/// The screen has no per-frame update, so queued events wait for the next screen. The script
/// leaves the screen itself; when no script is named or it cannot be started, the player is sent
/// to the city, since nothing else could move them on.
class EventScene : public BaseScene, public event::IEventListener, public util::IScriptValueBinder {
public:
    static constexpr const char* kScriptKey = "EventScene:script_name";
    static constexpr int kSpriteTag = 100;

    static EventScene* create();
    ~EventScene() override;
    const char* getKindName() const override { return "EventScene"; }

    void startScript();
    /// "sp1": the child tagged 100, or nil.
    void bindScriptValue(lua_State* L) override;
    /// The script's finish needs nothing here: the script has moved on itself.
    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }
    void initEvent();
    void cleanupEvent();

    void onEnter() override;
    void onExit() override;

protected:
    EventScene() = default;

private:
    void leaveForCity(const char* why);
};

}  // namespace scene
