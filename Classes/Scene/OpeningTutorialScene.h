#pragma once

#include "Event/IEventListener.h"
#include "Scene/BaseScene.h"
#include "Util/IScriptValueBinder.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Sprite.h"

namespace myui {
class OpeningText;
}

namespace scene {

/// \brief A new player's first screen: the story is typed out, then the script "opening_tutorial"
/// runs on an empty stage. Any script finish here clears tutorial 1; the script itself moves on.
class OpeningTutorialScene : public BaseScene, public event::IEventListener, public util::IScriptValueBinder {
public:
    static constexpr const char* kScript = "opening_tutorial";
    static constexpr const char* kMusic = "bgm/city_1.mp3";
    static constexpr int kTutorialOpening = 1;

    static OpeningTutorialScene* create();
    ~OpeningTutorialScene() override;
    const char* getKindName() const override { return "OpeningTutorialScene"; }

    /// Message boxes block touches over a transparent backdrop, anchored at the message origin.
    void startTutorial();
    /// "itemSp": the icon of master item 1.
    void bindScriptValue(lua_State* L) override;
    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }
    void initEvent();
    void cleanupEvent();

    myui::OpeningText* getOpeningText() const { return openingText_; }
    platform::Sprite* getItemSprite() const { return itemSprite_.get(); }

    void onEnter() override;
    void onExit() override;

protected:
    OpeningTutorialScene() = default;

private:
    /// A child of the screen until the story has finished.
    myui::OpeningText* openingText_ = nullptr;
    platform::RefPtr<platform::Sprite> itemSprite_;
};

}  // namespace scene
