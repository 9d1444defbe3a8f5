/*
 * Setters for titles, colours, backgrounds, margins and flags store their value and then run
 * needsLayout, which picks the parts for the one current state, computes the button's size and
 * centres everything in it. Touch methods update the pushed and highlighted flags first and send
 * the control event last, so handlers see the new state. The highlighted flag also remembers
 * whether the finger was inside at the previous move, which decides between the drag events.
 */
#include "platform/scene/ControlButton.h"

#include <algorithm>

namespace platform {

ControlButton::ControlButton() { needsLayout(); }

ControlButton* ControlButton::create() {
    auto* b = new ControlButton();
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    ControlButton* b = create();
    b->setTitleLabel(Label::createWithTTF(title, fontName, fontSize));
    // Attaching the label ran a layout that set its text from the still empty title map, so
    // storing the title here is what makes it appear.
    b->setTitleForState(title, ControlState::Normal);
    return b;
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    ControlButton* b = create();
    if (title) {
        b->setTitleLabel(title);
        b->setTitleForState(title->getString(), ControlState::Normal);
        b->setTitleColorForState(title->getColor(), ControlState::Normal);
    }
    if (background) b->setBackgroundSpriteForState(background, ControlState::Normal);
    return b;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    // An empty label is supplied at once because the font setters act only on an existing label.
    return create(Label::createWithTTF("", "", 12), background);
}

std::string ControlButton::getDescription() const {
    std::string d = "title=\"" + (titleLabel_ ? titleLabel_->getString() : std::string()) + "\"";
    if (pushed_) d += " pushed";
    if (!isEnabled()) d += " disabled";
    if (isHighlighted()) d += " highlighted";
    if (isSelected()) d += " selected";
    return d;
}

void ControlButton::setTitleLabel(Label* label) {
    if (titleLabel_ == label) return;
    if (titleLabel_) removeChild(titleLabel_.get(), true);
    // Storing the label first takes a reference, so detaching it from a former parent cannot
    // destroy it.
    titleLabel_ = label;
    if (label) {
        if (label->getParent()) label->removeFromParentAndCleanup(false);
        addChild(label, 1);
    }
    needsLayout();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    // The text is stored before a label is made, so the layout run by setTitleLabel already finds
    // it.
    titles_[key(state)] = title;
    if (!titleLabel_) setTitleLabel(Label::createWithTTF("", "", 12));
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    // The fallback depends on a missing entry, not on empty text: a state given an empty title
    // shows none.
    if (auto it = titles_.find(key(state)); it != titles_.end()) return it->second;
    if (auto it = titles_.find(key(ControlState::Normal)); it != titles_.end()) return it->second;
    return {};
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    titleColors_[key(state)] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    if (auto it = titleColors_.find(key(state)); it != titleColors_.end()) return it->second;
    if (auto it = titleColors_.find(key(ControlState::Normal)); it != titleColors_.end()) return it->second;
    return Color3B::white();
}

// The font belongs to the single label shared by all states, so it changes for every state
// whichever one is passed.
void ControlButton::setTitleTTFForState(const std::string& fontName, ControlState) {
    if (titleLabel_) titleLabel_->setFontName(fontName);
    needsLayout();
}

void ControlButton::setTitleTTFSizeForState(float size, ControlState) {
    if (titleLabel_) titleLabel_->setFontSize(size);
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    // Keeps the new sprite alive in case removing the old one drops the last other reference to
    // it.
    RefPtr<Scale9Sprite> keep(sprite);
    auto it = backgrounds_.find(key(state));
    if (it != backgrounds_.end()) {
        if (it->second == sprite) return;
        RefPtr<Scale9Sprite> old = it->second;
        backgrounds_.erase(it);
        // This is a plain pointer, so it is cleared before the removal can destroy the sprite; the
        // closing layout sets it again.
        if (old.get() == shownBackground_) shownBackground_ = nullptr;
        // One sprite may serve several states; it stays while any of them uses it.
        const bool stillUsed = std::any_of(backgrounds_.begin(), backgrounds_.end(),
                                           [&old](const auto& entry) { return entry.second == old; });
        if (!stillUsed) removeChild(old.get(), true);
    }
    if (sprite) {
        backgrounds_[key(state)] = sprite;
        // A sprite already attached for another state must not be added a second time.
        if (sprite->getParent() != this) {
            if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
            addChild(sprite, 0);
        }
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    if (auto it = backgrounds_.find(key(state)); it != backgrounds_.end()) return it->second.get();
    if (auto it = backgrounds_.find(key(ControlState::Normal)); it != backgrounds_.end()) return it->second.get();
    return nullptr;
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // A disabled button stays at scale 1 even when it is highlighted.
    if (zoomOnTouchDown_) setScale(highlighted && isEnabled() ? 1.1f : 1.0f);
    needsLayout();
}

void ControlButton::needsLayout() {
    const ControlState state = getState();
    Size titleSize;
    if (titleLabel_) {
        titleLabel_->setString(getTitleForState(state));
        titleLabel_->setColor(getTitleColorForState(state));
        titleSize = titleLabel_->getContentSize();
    }
    Scale9Sprite* shown = getBackgroundSpriteForState(state);
    // Entries that share a sprite compare the same pointer, so they agree on its visibility
    // whatever their order.
    for (auto& [k, bg] : backgrounds_) bg->setVisible(bg.get() == shown);
    shownBackground_ = shown;

    Size size = preferredSize_;
    // Both preferred sides must be positive, otherwise both are computed. A title of 80 by 20 with
    // margins 10 and 5 asks for 100 by 30; over a background originally 60 by 40 the button
    // becomes 100 by 40. With adjusting off the margins are ignored and the result is 80 by 40.
    if (size.width <= 0 || size.height <= 0) {
        Size bg = shown ? (adjustBackground_ ? Size(titleSize.width + 2 * marginH_, titleSize.height + 2 * marginV_)
                                             : shown->getOriginalSize())
                        : Size();
        if (shown && adjustBackground_) {
            bg.width = std::max(bg.width, shown->getOriginalSize().width);
            bg.height = std::max(bg.height, shown->getOriginalSize().height);
        }
        size = Size(std::max(bg.width, titleSize.width), std::max(bg.height, titleSize.height));
    }
    Node::setContentSize(size);
    const Point centre(size.width / 2, size.height / 2);
    if (titleLabel_) titleLabel_->setPosition(centre);
    for (auto& [k, bg] : backgrounds_) {
        bg->setPreferredSize(size);
        bg->setPosition(centre);
    }
}

bool ControlButton::onTouchBegan(Touch* touch) {
    // Refusing before any flag changes means a refused touch leaves no highlight and sends no
    // event.
    if (!isTouchInside(touch) || !isEnabled() || !hasVisibleParents()) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    // A button that is not pushed, or was disabled or selected during the touch, reports no drag
    // events; it just loses its highlight.
    if (!isEnabled() || !pushed_ || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // Touch-down has already highlighted the button, so a first move inside normally reports
    // DragInside; DragEnter follows an earlier exit.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::DragEnter);
    } else if (inside) {
        sendActionsForControlEvents(ControlEvent::DragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::DragExit);
    } else {
        sendActionsForControlEvents(ControlEvent::DragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

// A cancel is reported the same way wherever the finger is, so the touch needs no hit test.
void ControlButton::onTouchCancelled(Touch*) {
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace platform
