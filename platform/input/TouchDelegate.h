#pragma once

namespace platform {

class Touch;

/// \brief Receives single touches from the touch dispatcher.
///
/// `onTouchBegan` claims the touch by returning true; only a claimer hears of its moves, end or
/// cancellation. Implementations must also derive from `Ref`: the dispatcher retains them while
/// they are registered.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

}  // namespace platform
