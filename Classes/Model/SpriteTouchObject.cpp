/*
 * Builds a tappable map object from a layout document and turns its control events into a posted
 * tap event. init loads the document with this object as its owner; onAssignMember and
 * onResolveControlHandler then answer by name, filling the member references and routing controls
 * to onTap. The setters for single parts do nothing while their part is unbound, so they belong
 * after init. The pressed look comes either from the button's own highlighted picture or from an
 * overlay sprite beside the button, as ownHighlight_ selects.
 */
#include "Model/SpriteTouchObject.h"

#include "UI/CustomClassLoaders.h"
#include "UI/MemberBinding.h"
#include "UI/WidgetEvents.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Scale9Sprite.h"

namespace model {

namespace {

// "gate.png" gives "gate_H.png", while a path without the exact lower-case ending, such as "gate",
// gives "gate_H".
std::string highlightPath(const std::string& path) {
    const std::string suffix = ".png";
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size()) + "_H" + suffix;
    return path + "_H";
}

// Recurses through the descendants and gives each the same value; the starting node itself is left
// to the caller.
void setOpacityOfTree(platform::Node* node, std::uint8_t opacity) {
    for (const auto& child : node->getChildren()) {
        child->setOpacity(opacity);
        setOpacityOfTree(child.get(), opacity);
    }
}

}  // namespace

SpriteTouchObject* SpriteTouchObject::create() {
    auto* object = new SpriteTouchObject();
    object->autorelease();
    return object;
}

bool SpriteTouchObject::init(int objectId, const std::string& layoutPath) {
    objectId_ = objectId;
    subObjectId_ = itemId_ = type_ = subType_ = 0;
    platform::Node* root = platform::layout::LayoutReader::load(layoutPath, this, myui::createCustomClassLibrary());
    if (!root) return false;
    root->setPosition(platform::Point(0, 0));
    setContentSize(root->getContentSize());
    addChild(root);
    return true;
}

void SpriteTouchObject::onTap(platform::Ref* sender, platform::ControlEvent event) {
    // The event kind is not looked at here, so which events count as a tap depends on what the
    // layout binds to the button.
    if (sender == button_.get()) return tap();
    switch (event) {
        case platform::ControlEvent::TouchDown:
        case platform::ControlEvent::DragEnter: setHighlight(true); break;
        case platform::ControlEvent::DragOutside:
        case platform::ControlEvent::DragExit: setHighlight(false); break;
        case platform::ControlEvent::TouchUpInside:
            setHighlight(false);
            tap();
            break;
        default: break;
    }
}

void SpriteTouchObject::tap() {
    // Holds a reference until the end of the call, because a listener of the tap event may drop
    // the last other reference to this object.
    platform::RefPtr<SpriteTouchObject> keep(this);
    myui::playSelectSound();
    myui::postWidgetEvent(kTapEvent, this);
}

void SpriteTouchObject::setSprite(const std::string& path, bool withHighlight) {
    if (!button_) return;
    platform::Scale9Sprite* normal = platform::Scale9Sprite::create(path);
    if (!normal) return;
    // Changed only after the normal picture has loaded, so a bad path leaves both the old picture
    // and its highlight mode in place.
    ownHighlight_ = withHighlight;
    button_->setBackgroundSpriteForState(normal, platform::ControlState::Normal);
    platform::Scale9Sprite* pressed = platform::Scale9Sprite::create(withHighlight ? highlightPath(path) : path);
    if (pressed) button_->setBackgroundSpriteForState(pressed, platform::ControlState::Highlighted);
    button_->setPreferredSize(normal->getOriginalSize());
}

void SpriteTouchObject::setHighlight(bool on) {
    if (!button_) return;
    // With its own pressed picture the button switches state itself; otherwise the overlay below
    // is added to or removed from the button's parent.
    if (ownHighlight_) {
        button_->setHighlighted(on);
        return;
    }
    platform::Node* parent = button_->getParent();
    if (!parent) return;
    if (!on) {
        parent->removeChildByTag(kHighlightTag);
        return;
    }
    // A press followed by a drag back in asks for the highlight twice; the tag check keeps it to
    // one overlay, which a single removal then clears.
    if (parent->getChildByTag(kHighlightTag)) return;
    platform::Sprite* light = platform::Sprite::create(kHighlightPicture);
    if (!light) return;
    const platform::Size lightSize = light->getContentSize();
    const platform::Size size = button_->getContentSize();
    // Stretches the overlay to cover the button: a 50-wide picture over a 100-wide button gets a
    // scale of 2. An empty picture skips this, which avoids dividing by zero.
    if (lightSize.width > 0 && lightSize.height > 0) {
        light->setScaleX(size.width / lightSize.width);
        light->setScaleY(size.height / lightSize.height);
    }
    light->setAnchorPoint(button_->getAnchorPoint());
    light->setPosition(button_->getPosition());
    // One z-order step above the button, so the overlay draws over it; the tag is what the removal
    // and duplicate checks look for.
    parent->addChild(light, button_->getZOrder() + 1, kHighlightTag);
}

void SpriteTouchObject::setOpacity(std::uint8_t opacity) {
    platform::Node::setOpacity(opacity);
    if (button_) button_->setOpacity(opacity);
    setOpacityOfTree(this, opacity);
}

void SpriteTouchObject::setIconNew(bool visible) {
    if (iconNew_) iconNew_->setVisible(visible);
}

void SpriteTouchObject::setIconInfo(bool visible) {
    if (iconInfo_) iconInfo_->setVisible(visible);
}

void SpriteTouchObject::setText(const std::string& text, bool centre) {
    if (!text_) return;
    text_->setString(text);
    if (!centre || !button_) return;
    // The label is moved on the first centred call only; later calls find it under the button and
    // just place it again.
    if (text_->getParent() != button_.get()) {
        platform::RefPtr<platform::Label> label = text_;
        label->removeFromParentAndCleanup(false);
        button_->addChild(label.get(), 1);
    }
    // The middle is taken from the button's size at this moment, and setSprite does not move the
    // caption, so set the picture before the text.
    const platform::Size size = button_->getContentSize();
    text_->setAnchorPoint(platform::Point(0.5f, 0.5f));
    text_->setPosition(platform::Point(size.width * 0.5f, size.height * 0.5f));
}

void SpriteTouchObject::setTextButton(const std::string& text) {
    if (textButton_) textButton_->setTitleForState(text, platform::ControlState::Normal);
}

void SpriteTouchObject::setTextButtonOffset(float y) {
    if (textButton_) textButton_->setPosition(platform::Point(0, y));
}

// For a known name the comma expression binds the node and then returns true, whatever the binding
// itself yields. A foreign target or unknown name returns false.
bool SpriteTouchObject::onAssignMember(platform::Ref* target, const std::string& name, platform::Node* node) {
    if (target != this) return false;
    if (name == "iconInfo") return MYUI_BIND_MEMBER(iconInfo_, node), true;
    if (name == "iconNew") return MYUI_BIND_MEMBER(iconNew_, node), true;
    if (name == "button") return MYUI_BIND_MEMBER(button_, node), true;
    if (name == "text") return MYUI_BIND_MEMBER(text_, node), true;
    if (name == "textButton") return MYUI_BIND_MEMBER(textButton_, node), true;
    return false;
}

platform::layout::ControlHandler SpriteTouchObject::onResolveControlHandler(platform::Ref* target,
                                                                            const std::string& name, std::uint32_t) {
    if (target != this || name != "onTap") return {};
    // The handler captures a plain pointer and holds no reference, so it may only be called while
    // this object lives.
    return [this](platform::Ref* sender, std::uint32_t event) {
        onTap(sender, static_cast<platform::ControlEvent>(event));
    };
}

}  // namespace model
