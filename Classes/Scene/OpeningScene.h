#pragma once

#include <string>

#include "Layer/SelectIndex.h"
#include "Scene/BaseScene.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace scene {

/// \brief The title: a picture, the player's server id and the start control.
///
/// The start tap sends a player who finished the tutorial to the city (or to alchemy while the
/// equipment lesson is open) and any other player to where their tutorial stopped.
class OpeningScene : public BaseScene, public platform::layout::MemberAssigner {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/scene/Opening";
    static constexpr const char* kSelectSound = "kivoResources/alchemy/se/select.mp3";
    /// The title picture is this high; shorter screens show its middle.
    static constexpr float kPictureHeight = 568;

    /// Where the resume rule sends a player whose main tutorial is not finished.
    struct Resume {
        /// The row of the rule that decided (1 to 10); 0 when none applies.
        int row = 0;
        /// The menu index rows 2 to 10 post; unused for row 1 (the opening tutorial screen).
        layer::SelectIndex index = layer::IndexCity;
    };

    static OpeningScene* create();
    ~OpeningScene() override;
    const char* getKindName() const override { return "OpeningScene"; }

    /// The resume rule over the player's tutorial records; the first row that applies decides.
    static Resume resumeFor();
    /// Carries out the resume rule.
    void gotoTutorial();
    void onTouchGameStart();

    platform::Sprite* getBackground() const { return bgSprite_.get(); }
    platform::Label* getIdText() const { return idText_.get(); }

    void onEnter() override;
    void onExit() override;
    /// Runs nothing, not even the bus queue: queued events wait for the next screen.
    void update(float dt) override;

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::MenuHandler onResolveMenuItemHandler(platform::Ref* target, const std::string& name) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;

protected:
    OpeningScene() = default;

private:
    void init();
    void showId();
    static void postSceneChange(layer::SelectIndex index);

    platform::RefPtr<platform::Sprite> bgSprite_;
    platform::RefPtr<platform::Label> idText_;
    /// One start per visit: a second tap while the first change is under way starts nothing.
    bool started_ = false;
};

}  // namespace scene
