/*
 * Keeps three state flags and a list of handler bindings, and turns a set of event bits into
 * handler calls. Bindings are added and removed by event mask, and sending walks the mask one bit
 * at a time, matching each bit against the list. The flag setters here only store their value;
 * reacting to a change is left to overrides.
 */
#include "platform/scene/Control.h"

#include "platform/input/Touch.h"

namespace platform {

Control::Control() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
}

Control* Control::create() {
    auto* c = new Control();
    c->autorelease();
    return c;
}

void Control::setEnabled(bool enabled) { enabled_ = enabled; }
void Control::setSelected(bool selected) { selected_ = selected; }
void Control::setHighlighted(bool highlighted) { highlighted_ = highlighted; }

ControlState Control::getState() const {
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler handler, ControlEvent events) {
    // An empty handler is refused here because calling an empty std::function throws when the
    // event is sent. Duplicates are not checked, so binding the same handler twice makes it run
    // twice.
    if (!handler || static_cast<std::uint32_t>(events) == 0) return;
    bindings_.push_back({target, std::move(handler), events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, ControlEvent events) {
    const auto remove = static_cast<std::uint32_t>(events);
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        if (target && it->target != target) {
            ++it;
            continue;
        }
        // Just the named bits are cleared: a binding for TouchDown and TouchUpInside (33) that
        // loses TouchUpInside (32) stays for TouchDown (1).
        it->events = static_cast<ControlEvent>(static_cast<std::uint32_t>(it->events) & ~remove);
        if (static_cast<std::uint32_t>(it->events) == 0)
            it = bindings_.erase(it);
        else
            ++it;
    }
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // Holds a reference so that a handler removing the control does not destroy it while later
    // handlers are still to be called.
    RefPtr<Control> keep(this);
    // A shift past the top bit gives zero, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0 && bit <= static_cast<std::uint32_t>(events); bit <<= 1) {
        const auto e = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, e)) continue;
        // Handlers may bind or unbind others, or remove the control.
        std::vector<Handler> handlers;
        for (const Binding& b : bindings_)
            if (hasEvent(b.events, e)) handlers.push_back(b.handler);
        for (Handler& h : handlers) h(this, e);
    }
}

std::size_t Control::getHandlerCount(ControlEvent event) const {
    std::size_t n = 0;
    for (const Binding& b : bindings_)
        if (hasEvent(b.events, event)) ++n;
    return n;
}

bool Control::isTouchInside(const Touch* touch) const {
    return Rect(Point(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
}

bool Control::hasVisibleParents() const {
    for (const Node* p = this; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

}  // namespace platform
