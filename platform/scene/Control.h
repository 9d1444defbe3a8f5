#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Layer.h"

namespace platform {

/// Control events, as bits of a set.
enum class ControlEvent : std::uint32_t {
    TouchDown = 1,
    DragInside = 2,
    DragOutside = 4,
    DragEnter = 8,
    DragExit = 16,
    TouchUpInside = 32,
    TouchUpOutside = 64,
    TouchCancel = 128,
    ValueChanged = 256,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasEvent(ControlEvent set, ControlEvent e) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(e)) != 0;
}

/// Control states, as bits of a set.
enum class ControlState : std::uint32_t { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

/// \brief A touch layer with enabled, selected and highlighted flags that reports control events
/// to handlers bound per event.
///
/// Positioned by its anchor point like a plain node. Touch priority -128 and swallowing by default.
class Control : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;
    using Handler = std::function<void(Ref* sender, ControlEvent event)>;

    static Control* create();
    const char* getKindName() const override { return "Control"; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Disabled wins over highlighted, which wins over selected.
    ControlState getState() const;

    /// Binds `handler` for every event in `events`; `target` names the binding for removal (may be null).
    void addTargetWithActionForControlEvents(Ref* target, Handler handler, ControlEvent events);
    /// Drops `target`'s handlers for `events` (all targets' when `target` is null).
    void removeTargetWithActionForControlEvents(Ref* target, ControlEvent events);
    /// Calls the handlers of each event in the set, lowest bit first, handlers in binding order.
    virtual void sendActionsForControlEvents(ControlEvent events);
    std::size_t getHandlerCount(ControlEvent event) const;
    /// Names of the handlers a layout document bound, in binding order, so code can find a control
    /// by what it does (the back gesture looks for its Close, Cancel or Back button this way).
    void addBoundHandlerName(const std::string& name) { handlerNames_.push_back(name); }
    const std::vector<std::string>& getBoundHandlerNames() const { return handlerNames_; }

    /// The touch lies inside the control's content rectangle.
    virtual bool isTouchInside(const Touch* touch) const;
    Point getTouchLocation(const Touch* touch) const { return convertTouchToNodeSpace(touch); }
    /// The control and every ancestor are visible.
    bool hasVisibleParents() const;

protected:
    Control();

private:
    struct Binding {
        Ref* target;
        Handler handler;
        ControlEvent events;
    };
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<Binding> bindings_;
    std::vector<std::string> handlerNames_;
};

}  // namespace platform
