/*
 * Lets the player type a number on a modal pad and reports the outcome as an event. Loading the
 * layout binds the labels and connects the buttons to the handlers; entering the scene then
 * settles the starting value. Each key press rebuilds the number from its decimal text, and finish
 * and cancel share one closing path. Limits and the preset should be set before the pad is shown,
 * because `onEnter` applies them.
 */
#include "UI/NumPad.h"

#include <algorithm>
#include <cstdint>

#include "Model/_SystemText.h"
#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/NumPadItem.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/LayoutReader.h"

namespace myui {

NumPad* NumPad::create() {
    auto* pad = new NumPad();
    pad->autorelease();
    // The pad is passed as the owner, so its labels are bound during the load, before the root is
    // attached.
    platform::Node* root = platform::layout::LayoutReader::load(
        std::string("kivo/") + "alchemy/" + "parts/NumPad", pad, createCustomClassLibrary());
    pad->setBackLayer();
    if (root) pad->addChild(root);
    return pad;
}

NumPad::~NumPad() = default;

bool NumPad::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "display") return MYUI_BIND_MEMBER(display_, node), true;
    if (name == "title") return MYUI_BIND_MEMBER(title_, node), true;
    if (name == "maxNum") return MYUI_BIND_MEMBER(maxNumText_, node), true;
    return false;
}

platform::layout::MenuHandler NumPad::onResolveMenuItemHandler(platform::Ref* target,
                                                               const std::string& name) {
    if (target != this) return {};
    if (name == "onTap") return [this](platform::Ref* sender) { onTap(sender); };
    if (name == "onDelete") return [this](platform::Ref*) { onDelete(); };
    if (name == "onFinish") return [this](platform::Ref*) { onFinish(); };
    if (name == "onCancel") return [this](platform::Ref*) { onCancel(); };
    return {};
}

platform::layout::ControlHandler NumPad::onResolveControlHandler(platform::Ref* target,
                                                                 const std::string& name, std::uint32_t) {
    platform::layout::MenuHandler handler = onResolveMenuItemHandler(target, name);
    // An unknown name must stay an empty handler; wrapping it would yield one that looks usable
    // but calls nothing.
    if (!handler) return {};
    return [handler](platform::Ref* sender, std::uint32_t) { handler(sender); };
}

void NumPad::setTitle(const char* title) {
    if (title_) title_->setString(title ? title : "");
}

void NumPad::onEnter() {
    ModalLayer::onEnter();
    // Clearing the flag makes the first digit replace the preset instead of extending it.
    doneFirstInput_ = false;
    if (num_ < minNum_) num_ = minNum_;
    // The maximum applies only above the minimum: with minimum 1 and maximum 0, a preset of 0
    // becomes 1 and stays there.
    if (num_ > maxNum_ && minNum_ < maxNum_) num_ = maxNum_;
    showNum();
    if (maxNumText_) maxNumText_->setString(model::_SystemText::get("common.maxnum.text", maxNum_));
}

void NumPad::showNum() {
    if (display_) display_->setString(std::to_string(num_));
}

void NumPad::onTap(platform::Ref* sender) {
    auto* key = platform::dyncast<NumPadItem>(sender);
    if (!key) return;
    playSelectSound();
    // With 12 shown, a first tap on 3 gives "3"; a later one gives "123", which a maximum of 50
    // turns into 50.
    std::string text = doneFirstInput_ ? std::to_string(num_) : std::string();
    doneFirstInput_ = true;
    text += std::to_string(key->getNum());
    // Read in 64 bits and saturate: ten digits already pass the int range, and the maximum is
    // applied only after the value is read.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), INT64_MAX / 10);
    }
    // A minimum above the maximum turns the cap off, so the clamp on the next line is what keeps
    // the cast within int.
    if (minNum_ <= maxNum_ && value > maxNum_) value = maxNum_;
    num_ = static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    showNum();
}

void NumPad::onDelete() {
    playSelectSound();
    // The next digit replaces the minimum rather than being appended to it.
    doneFirstInput_ = false;
    num_ = minNum_;
    showNum();
}

void NumPad::close(const char* key) {
    // A listener may let go of the pad, and removal drops the parent's hold, so this reference
    // keeps it alive until the function ends.
    platform::RefPtr<NumPad> keep(this);
    playSelectSound();
    postWidgetEvent(key, this);
    removeFromParent();
}

void NumPad::onFinish() {
    close(kFinishEvent);
}

void NumPad::onCancel() {
    close(kCancelEvent);
}

}  // namespace myui
