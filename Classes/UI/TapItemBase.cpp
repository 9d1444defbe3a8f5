/*
 * Turns one button of a loaded layout into two bus events, a short tap and a long press. setup()
 * loads the layout with the entry as owner, and during the load onAssignMember() takes the named
 * nodes and onResolveControlHandler() supplies the button's handler. After that onSelectItem()
 * notes press and release while update() adds up the held time, both working on pressing_,
 * heldTime_ and longFired_. The setters accept calls before the load or with a label absent from
 * the layout, and then leave the display alone.
 */
#include "UI/TapItemBase.h"

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/BlendFunc.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

namespace myui {

TapItemBase* TapItemBase::create() {
    auto* item = new TapItemBase();
    item->autorelease();
    return item;
}

TapItemBase::~TapItemBase() = default;

void TapItemBase::setup(const char* path, int id) {
    if (setUp_) return;
    // Set before the load, so a layout that fails to load is not tried again by a later call.
    setUp_ = true;
    id_ = id;
    platform::Node* root =
        platform::layout::LayoutReader::load(path ? path : "", this, createCustomClassLibrary());
    if (!root) return;
    obj_ = root;
    setContentSize(root->getContentSize());
    addChild(root);
    // The long press is timed in update(), which runs each frame only once it is scheduled.
    scheduleUpdate();
}

void TapItemBase::setIconSprite(platform::Sprite* sprite) {
    // A null sprite, or one without a frame, leaves the current icon as it is.
    if (icon_ && sprite && sprite->displayFrame()) icon_->setDisplayFrame(sprite->displayFrame());
}

void TapItemBase::onSelectItem(platform::Ref*, std::uint32_t controlEvent) {
    using platform::ControlEvent;
    const auto event = static_cast<ControlEvent>(controlEvent);
    if (event == ControlEvent::TouchDown) {
        pressing_ = true;
        heldTime_ = 0;
        // Each press starts afresh, or an earlier long press would swallow this tap.
        longFired_ = false;
    } else if (event == ControlEvent::TouchUpInside) {
        pressing_ = false;
        if (!longFired_) {
            // A listener may drop the last other reference to this entry while the event is being
            // handled.
            platform::RefPtr<TapItemBase> keep(this);
            postWidgetEvent(kTapEvent, this);
            playSelectSound();
        }
    } else {
        // Any other event ends the press, so the held time stops growing until the next TouchDown.
        pressing_ = false;
    }
}

void TapItemBase::update(float dt) {
    platform::Node::update(dt);
    if (!pressing_) return;
    heldTime_ += dt;
    if (heldTime_ >= kLongPressSeconds) {
        heldTime_ = 0;
        // Cleared before the post, so one press gives one long press event. With steps of 0.5 s
        // the fourth update reaches 2.0 and fires; the fifth returns early.
        pressing_ = false;
        longFired_ = true;
        platform::RefPtr<TapItemBase> keep(this);
        postWidgetEvent(kLongPressEvent, this);
    }
}

void TapItemBase::setEnable(bool enable) {
    if (!button_) return;
    button_->setEnabled(enable);
    if (name_)
        name_->setColor(button_->getTitleColorForState(enable ? platform::ControlState::Normal
                                                              : platform::ControlState::Disabled));
}

void TapItemBase::setShadowSprite(bool on) {
    if (!icon_) return;
    if (on) {
        // Both blend factors are 1 - source alpha. An opaque pixel gets 0 and 0 and turns black,
        // while at alpha 0 the background keeps its full weight, so the grey tint counts only at
        // partly transparent edges.
        icon_->setColor(platform::Color3B(166, 166, 166));
        icon_->setBlendFunc(
            {platform::BlendFactor::OneMinusSrcAlpha, platform::BlendFactor::OneMinusSrcAlpha});
    } else {
        icon_->setBlendFunc(platform::BlendFunc::normal());
        icon_->setColor(platform::Color3B::white());
    }
}

void TapItemBase::setName(const std::string& name) {
    if (name_) name_->setString(name);
}

void TapItemBase::setAnyText(const std::string& text) {
    rememberedAnyText_ = text;
    if (anyText_) anyText_->setString(text);
}

void TapItemBase::setAnyText2(const std::string& text) {
    rememberedAnyText2_ = text;
    if (anyText2_) anyText2_->setString(text);
}

platform::layout::MenuHandler TapItemBase::onResolveMenuItemHandler(platform::Ref*, const std::string&) {
    return {};
}

platform::layout::ControlHandler TapItemBase::onResolveControlHandler(platform::Ref* target,
                                                                      const std::string& name,
                                                                      std::uint32_t) {
    // An empty handler tells the reader that the name is not served here.
    if (target != this || name != "onSelectItem") return {};
    return [this](platform::Ref* sender, std::uint32_t event) { onSelectItem(sender, event); };
}

// True means that the name is known here. Derived classes test their own names first and pass the
// rest on.
bool TapItemBase::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "button") return MYUI_BIND_MEMBER(button_, node), true;
    if (name == "icon") return MYUI_BIND_MEMBER(icon_, node), true;
    if (name == "name") return MYUI_BIND_MEMBER(name_, node), true;
    if (name == "anyText") return MYUI_BIND_MEMBER(anyText_, node), true;
    if (name == "anyText2") return MYUI_BIND_MEMBER(anyText2_, node), true;
    return false;
}

void TapItemBase::setColorAnyText(const platform::Color3B& color) {
    anyTextColor_ = color;
    // The flag tells a white that was asked for from the default white.
    anyTextColorGiven_ = true;
    if (anyText_) anyText_->setColor(color);
}

void TapItemBase::setColorAnyText2(const platform::Color3B& color) {
    anyText2Color_ = color;
    anyText2ColorGiven_ = true;
    if (anyText2_) anyText2_->setColor(color);
}

void TapItemBase::setVisibleAnyText(bool visible) {
    visibleAnyText_ = visible;
    if (anyText_) anyText_->setVisible(visible);
}

void TapItemBase::setVisibleAnyText2(bool visible) {
    visibleAnyText2_ = visible;
    if (anyText2_) anyText2_->setVisible(visible);
}

void TapItemBase::setVisibleIcon(bool visible) {
    visibleIcon_ = visible;
    if (icon_) icon_->setVisible(visible);
}

platform::Color3B TapItemBase::getColorName() const {
    return name_ ? name_->getColor() : platform::Color3B::white();
}

}  // namespace myui
