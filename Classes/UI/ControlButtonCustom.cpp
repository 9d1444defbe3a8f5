/*
 * Handles touches for a button that sits in scrolling lists. A touch must pass
 * isTouchInsideScrollViews() before the base button sees it; its start is then kept so that
 * onTouchMoved() can measure the drag and cancel the press.
 */
#include "UI/ControlButtonCustom.h"

#include "platform/input/Touch.h"
#include "platform/scene/ScrollView.h"

namespace myui {

ControlButtonCustom* ControlButtonCustom::create() {
    auto* button = new ControlButtonCustom();
    button->autorelease();
    button->platform::Layer::setSwallowsTouches(false);
    return button;
}

void ControlButtonCustom::setSwallowsTouches(bool on) {
    swallowsTouches_ = on;
    platform::Layer::setSwallowsTouches(on);
}

bool ControlButtonCustom::isTouchInsideScrollViews(const platform::Touch* touch) const {
    // Starts at the parent, so the button's own visibility is not tested here.
    for (const platform::Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (const auto* view = dynamic_cast<const platform::ScrollView*>(n))
            if (!view->getViewRect().containsPoint(touch->getLocation())) return false;
    }
    return true;
}

bool ControlButtonCustom::onTouchBegan(platform::Touch* touch) {
    // Puts the wanted setting back on the layer, so a change made directly there lasts only until
    // the next touch.
    platform::Layer::setSwallowsTouches(swallowsTouches_);
    if (!isTouchInsideScrollViews(touch)) return false;
    if (!platform::ControlButton::onTouchBegan(touch)) return false;
    touchStart_ = touch->getLocation();
    touchPrevious_ = touchStart_;
    touchCurrent_ = touchStart_;
    return true;
}

void ControlButtonCustom::onTouchMoved(platform::Touch* touch) {
    touchPrevious_ = touchCurrent_;
    touchCurrent_ = touch->getLocation();
    if (dragCancel_ && pushed_ && touchCurrent_.distance(touchStart_) > kDragCancelDistance) {
        // Cleared before the cancel event goes out, so onTouchEnded() sends no second event for
        // this press unless it is pushed again.
        pushed_ = false;
        sendActionsForControlEvents(platform::ControlEvent::TouchCancel);
    }
    platform::ControlButton::onTouchMoved(touch);
}

void ControlButtonCustom::onTouchEnded(platform::Touch* touch) {
    if (pushed_) {
        pushed_ = false;
        setHighlighted(false);
        sendActionsForControlEvents(isTouchInside(touch) ? platform::ControlEvent::TouchUpInside
                                                         : platform::ControlEvent::TouchUpOutside);
        return;
    }
    setHighlighted(false);
}

}  // namespace myui
