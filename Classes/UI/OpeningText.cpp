/*
 * Reveals a story step by step, then hands over to a closing animation and announces the end.
 * `init` loads the layout and schedules `update`, which waits out the delay and moves a byte
 * position forward through the text. `onTap` either jumps that position to the end or, once typing
 * has stopped, starts the closing sequence. The sequence calls back into `onFinish`, which posts
 * the event.
 */
#include "UI/OpeningText.h"

#include <algorithm>

#include "Model/_SystemText.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/app/Director.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

OpeningText* OpeningText::create() {
    const char* story = model::_SystemText::get(kStoryKey);
    return createWithStory(story ? story : "");
}

OpeningText* OpeningText::createWithStory(const std::string& story) {
    auto* widget = new OpeningText();
    widget->autorelease();
    // On failure the widget is already autoreleased, so returning null does not leak it.
    if (!widget->init(story)) return nullptr;
    return widget;
}

OpeningText::~OpeningText() = default;

bool OpeningText::init(const std::string& story) {
    platform::Node* root = platform::layout::LayoutReader::load(kLayoutPath, this, createCustomClassLibrary());
    if (!root) return false;
    // Kept so that `onTap` can find the animation manager belonging to this root.
    root_ = root;
    addChild(root);
    scheduleUpdate();
    if (bgSprite_) bgSprite_->setPreferredSize(platform::Director::getInstance().getWinSize());
    story_ = story;
    // Clears whatever text the layout put in the label, so nothing shows during the delay.
    if (text_) text_->setString("");
    return true;
}

// The lead byte alone decides the step, so a character is not cut in half: 0xE3 gives 3, and its
// two continuation bytes are passed together with it.
std::size_t OpeningText::sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead <= 0xDF) return 2;
    if (lead <= 0xEF) return 3;
    if (lead <= 0xF7) return 4;
    if (lead <= 0xFB) return 5;
    return 6;
}

void OpeningText::onEnter() {
    platform::Layer::onEnter();
    typing_ = true;
    // Replaces the field's initial 2 seconds. The position is not reset, so entering again resumes
    // where typing stood.
    delay_ = 1.0f;
}

void OpeningText::update(float dt) {
    // The frame that uses up the delay adds nothing to `elapsed_`; counting starts on the next
    // one.
    if (delay_ > 0) {
        delay_ -= dt;
        return;
    }
    if (!typing_) return;
    elapsed_ += dt;
    // With frames of 0.02 s, the third reaches 0.06 and takes a step.
    if (elapsed_ <= kStepSeconds) return;
    // What went beyond the step is dropped, not carried into the next one.
    elapsed_ = 0;
    // For a three-byte ASCII story the position goes 1, 2, 3, 4, and the step after 4 ends typing.
    // An empty story goes to 1 and then ends.
    if (story_.size() < position_) {
        typing_ = false;
        return;
    }
    // The end of the text counts as one more one-byte character: typing ends on the step after.
    const unsigned char lead = position_ < story_.size() ? static_cast<unsigned char>(story_[position_]) : 0;
    position_ += sequenceLength(lead);
    showPosition();
}

void OpeningText::showPosition() {
    if (text_) text_->setString(story_.substr(0, std::min(position_, story_.size())));
}

void OpeningText::onTap() {
    if (typing_) {
        if (position_ < story_.size()) {
            // `typing_` stays true here; `update` clears it a couple of steps later, and taps
            // until then have no effect. During the opening delay a tap also shows everything, but
            // the delay still has to run out.
            position_ = story_.size();
            showPosition();
        }
        return;
    }
    if (finishing_) return;
    // Set before the sequence starts, so further taps cannot restart it.
    finishing_ = true;
    platform::layout::AnimationManager* animation = platform::layout::AnimationManager::forNode(root_.get());
    if (!animation || !animation->runSequence(kFinishSequence)) {
        // Without the sequence nothing would call onFinish, and the player would be stuck on the story.
        onFinish();
    }
}

void OpeningText::onFinish() {
    // A call that arrives while the story is still being typed is ignored.
    if (typing_) return;
    // The screen removes this widget while the notice is delivered; the handler is still running.
    platform::RefPtr<OpeningText> keep(this);
    postWidgetEvent(kFinishEvent, nullptr);
}

// Runs while `init` is loading the layout. A name missing from the document leaves its field null,
// hence the checks before use.
bool OpeningText::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "text") return MYUI_BIND_MEMBER(text_, node), true;
    if (name == "bgSprite") return MYUI_BIND_MEMBER(bgSprite_, node), true;
    if (name == "button") return MYUI_BIND_MEMBER(button_, node), true;
    return false;
}

platform::layout::ControlHandler OpeningText::onResolveControlHandler(platform::Ref* target, const std::string& name,
                                                                      std::uint32_t) {
    if (target != this) return {};
    if (name == "onTap") return [this](platform::Ref*, std::uint32_t) { onTap(); };
    return {};
}

// Connects the closing sequence's callback to `onFinish`; `onTap` relies on it whenever the
// sequence does start.
platform::layout::CallFuncHandler OpeningText::onResolveCallFunc(platform::Ref* target, const std::string& name) {
    if (target != this) return {};
    if (name == "onFinish") return [this](platform::Node*) { onFinish(); };
    return {};
}

}  // namespace myui
