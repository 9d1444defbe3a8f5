#pragma once

#include "platform/input/TouchDelegate.h"
#include "platform/scene/Node.h"

namespace platform {

/// \brief A window-sized node that can take single touches; positioned by its lower-left corner.
///
/// While touch is enabled and the layer is running it is registered with the touch dispatcher at
/// its priority and swallow setting; both may change at any time.
class Layer : public Node, public TouchDelegate {
public:
    static constexpr int kDefaultTouchPriority = 0;

    static Layer* create();
    const char* getKindName() const override { return "Layer"; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    /// Registered with the dispatcher right now.
    bool isTouchRegistered() const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    /// Called when the layer should join the dispatcher; overrides may choose other settings.
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

private:
    bool touchEnabled_ = false;
    int touchPriority_ = kDefaultTouchPriority;
    bool swallowsTouches_ = true;
};

}  // namespace platform
