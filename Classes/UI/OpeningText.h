#pragma once

#include <cstddef>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/ControlHandlerResolver.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scale9Sprite.h"

namespace myui {

/// \brief The opening story, typed out one character at a time over a full-screen backdrop.
///
/// Typing starts a second after the widget is shown and adds one UTF-8 character on each frame
/// in which more than 0.05 s have gathered. A tap while typing shows the whole story; the first
/// tap after that plays the layout's "Finish" sequence, whose "onFinish" call posts
/// "OpeningText::onFinish()" once.
class OpeningText : public platform::Layer,
                    public platform::layout::MemberAssigner,
                    public platform::layout::ControlHandlerResolver,
                    public platform::layout::CallFuncResolver {
public:
    static constexpr const char* kLayoutPath = "kivo/alchemy/parts/OpeningStory";
    static constexpr const char* kFinishEvent = "OpeningText::onFinish()";
    static constexpr const char* kFinishSequence = "Finish";
    static constexpr const char* kStoryKey = "opening.story";
    static constexpr float kStepSeconds = 0.05f;

    /// Null when the layout document cannot be read.
    static OpeningText* create();
    /// A widget typing `story` instead of the system text (tests).
    static OpeningText* createWithStory(const std::string& story);
    ~OpeningText() override;
    const char* getKindName() const override { return "OpeningText"; }

    /// How many bytes `lead` starts in UTF-8 (1 to 6; a stray continuation byte counts as 2).
    static std::size_t sequenceLength(unsigned char lead);

    void onTap();
    void onFinish();

    void onEnter() override;
    void update(float dt) override;

    const std::string& getStory() const { return story_; }
    std::size_t getPosition() const { return position_; }
    bool isTyping() const { return typing_; }
    bool isFinishing() const { return finishing_; }
    platform::Label* getText() const { return text_.get(); }
    platform::ControlButton* getButton() const { return button_.get(); }
    platform::Scale9Sprite* getBackground() const { return bgSprite_.get(); }

    bool onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) override;
    platform::layout::ControlHandler onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                             std::uint32_t events) override;
    platform::layout::CallFuncHandler onResolveCallFunc(platform::Ref* target, const std::string& name) override;

protected:
    OpeningText() = default;

private:
    bool init(const std::string& story);
    void showPosition();

    std::string story_;
    std::size_t position_ = 0;
    float delay_ = 2.0f;
    float elapsed_ = 0;
    bool typing_ = false;
    bool finishing_ = false;
    platform::RefPtr<platform::Label> text_;
    platform::RefPtr<platform::Scale9Sprite> bgSprite_;
    platform::RefPtr<platform::ControlButton> button_;
    platform::RefPtr<platform::Node> root_;
};

}  // namespace myui
