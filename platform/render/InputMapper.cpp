/*
 * Turns mouse, wheel and finger input into touch calls on the dispatcher, in design points. The
 * mouse runs one gesture at a time, held in mode_ from press to release: a single touch, or a pair
 * placed left and right of a fixed centre. Fingers are tracked apart from it, in a map from the
 * system's finger id to a touch id, so both kinds can be active together.
 */
#include "platform/render/InputMapper.h"

#include <algorithm>

#include "platform/app/View.h"
#include "platform/input/TouchDispatcher.h"

namespace platform {

namespace {
constexpr float kMinHalfSpread = 4.0f;
}

Point InputMapper::toDesign(const Point& pixels) const {
    return view_ ? view_->convertFramePointToDesign(pixels) : pixels;
}

// The pair lies on a horizontal line: centre (200, 100) with 40 gives (160, 100) and (240, 100).
void InputMapper::zoomFingers(float halfSpread, Point& a, Point& b) const {
    a = Point(zoomCentre_.x - halfSpread, zoomCentre_.y);
    b = Point(zoomCentre_.x + halfSpread, zoomCentre_.y);
}

void InputMapper::mouseDown(const Point& pixels, bool zoomModifier) {
    // A second press during a gesture would begin touch 0 twice, so it is dropped.
    if (mode_ != Mode::None) return;
    const Point p = toDesign(pixels);
    lastMouse_ = p;
    if (zoomModifier) {
        mode_ = Mode::Zoom;
        zoomCentre_ = p;
        zoomStartY_ = p.y;
        zoomHalf_ = kZoomHalfSpread;
        Point a, b;
        zoomFingers(zoomHalf_, a, b);
        dispatcher_.touchesBegan({kMouseTouch, kSecondZoomTouch}, {a, b});
    } else {
        mode_ = Mode::Touch;
        dispatcher_.touchBegan(kMouseTouch, p);
    }
}

void InputMapper::mouseMoved(const Point& pixels) {
    const Point p = toDesign(pixels);
    lastMouse_ = p;
    if (mode_ == Mode::Touch) {
        dispatcher_.touchMoved(kMouseTouch, p);
    } else if (mode_ == Mode::Zoom) {
        // The spread is 40 plus the change in y since the press: +20 gives 60, while -50 gives
        // -10, raised to 4 so the fingers never meet or cross.
        zoomHalf_ = std::max(kMinHalfSpread, kZoomHalfSpread + (p.y - zoomStartY_));
        Point a, b;
        zoomFingers(zoomHalf_, a, b);
        dispatcher_.touchesMoved({kMouseTouch, kSecondZoomTouch}, {a, b});
    }
}

void InputMapper::mouseUp(const Point& pixels) {
    const Point p = toDesign(pixels);
    if (mode_ == Mode::Touch) {
        dispatcher_.touchEnded(kMouseTouch, p);
    } else if (mode_ == Mode::Zoom) {
        Point a, b;
        zoomFingers(zoomHalf_, a, b);
        dispatcher_.touchesEnded({kMouseTouch, kSecondZoomTouch}, {a, b});
    }
    mode_ = Mode::None;
}

void InputMapper::wheel(const Point& pixels, float notches) {
    // A pinch in the middle of a drag would mix two gestures on the same touch ids.
    if (mode_ != Mode::None || notches == 0) return;
    zoomCentre_ = toDesign(pixels);
    // One notch gives 44 and minus one gives 36; from -9 down the factor stops at 0.1, a spread of
    // 4.
    const float to = kZoomHalfSpread * std::max(0.1f, 1.0f + kWheelStep * notches);
    Point a, b;
    zoomFingers(kZoomHalfSpread, a, b);
    dispatcher_.touchesBegan({kMouseTouch, kSecondZoomTouch}, {a, b});
    zoomFingers(to, a, b);
    dispatcher_.touchesMoved({kMouseTouch, kSecondZoomTouch}, {a, b});
    dispatcher_.touchesEnded({kMouseTouch, kSecondZoomTouch}, {a, b});
}

void InputMapper::fingerDown(std::int64_t finger, const Point& pixels) {
    if (fingers_.count(finger)) return;
    // The lowest id no finger holds: ids stay small however long the session, as the input
    // format of recordings requires.
    int id = kFirstFingerTouch;
    for (bool taken = true; taken; ) {
        taken = false;
        // Held ids come in finger order, not sorted by id, so each step up needs a fresh scan.
        // With 100 and 102 held, 101 is chosen.
        for (const auto& [f, held] : fingers_)
            if (held == id) taken = true;
        if (taken) ++id;
    }
    fingers_[finger] = id;
    dispatcher_.touchBegan(id, toDesign(pixels));
}

void InputMapper::fingerMoved(std::int64_t finger, const Point& pixels) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) dispatcher_.touchMoved(it->second, toDesign(pixels));
}

void InputMapper::fingerUp(std::int64_t finger, const Point& pixels) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    // Copied because erasing invalidates the iterator.
    const int id = it->second;
    fingers_.erase(it);
    dispatcher_.touchEnded(id, toDesign(pixels));
}

void InputMapper::cancelAll() {
    if (mode_ == Mode::Touch) {
        dispatcher_.touchCancelled(kMouseTouch, lastMouse_);
    } else if (mode_ == Mode::Zoom) {
        Point a, b;
        zoomFingers(zoomHalf_, a, b);
        dispatcher_.touchesCancelled({kMouseTouch, kSecondZoomTouch}, {a, b});
    }
    mode_ = Mode::None;
    for (const auto& [finger, id] : fingers_) {
        // No finger positions are stored here, so the last one comes from the dispatcher; a touch
        // it no longer has is skipped.
        if (Touch* t = dispatcher_.getTouch(id)) dispatcher_.touchCancelled(id, t->getLocation());
    }
    fingers_.clear();
}

}  // namespace platform
