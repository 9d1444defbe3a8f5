#pragma once

#include "platform/scene/ControlButton.h"

namespace platform {
class ScrollView;
}

namespace myui {

/// \brief A button inside scrolling lists: ignores touches outside its enclosing scroll views and
/// cancels itself when the finger drags away, so scrolling a list never taps an entry.
class ControlButtonCustom : public platform::ControlButton {
public:
    static constexpr float kDragCancelDistance = 10;

    static ControlButtonCustom* create();

    virtual platform::ScrollView* getScrollView() const { return scrollView_; }
    virtual void setScrollView(platform::ScrollView* view) { scrollView_ = view; }
    virtual const platform::Point& getTouchStartLocation() const { return touchStart_; }
    virtual void setTouchStartLocation(const platform::Point& p) { touchStart_ = p; }
    virtual const platform::Point& getTouchPreviousLocation() const { return touchPrevious_; }
    virtual void setTouchPreviousLocation(const platform::Point& p) { touchPrevious_ = p; }
    virtual const platform::Point& getTouchLocation() const { return touchCurrent_; }
    virtual void setTouchLocation(const platform::Point& p) { touchCurrent_ = p; }
    virtual bool getDragCancel() const { return dragCancel_; }
    virtual void setDragCancel(bool on) { dragCancel_ = on; }
    virtual bool getSwallowsTouches() const { return swallowsTouches_; }
    virtual void setSwallowsTouches(bool on) override;

    /// True when every ancestor is visible and the touch lies inside every enclosing scroll view's
    /// rectangle on screen.
    bool isTouchInsideScrollViews(const platform::Touch* touch) const;

    bool onTouchBegan(platform::Touch* touch) override;
    void onTouchMoved(platform::Touch* touch) override;
    void onTouchEnded(platform::Touch* touch) override;

protected:
    ControlButtonCustom() = default;

private:
    platform::ScrollView* scrollView_ = nullptr;
    platform::Point touchStart_;
    platform::Point touchPrevious_;
    platform::Point touchCurrent_;
    bool dragCancel_ = true;
    bool swallowsTouches_ = false;
};

}  // namespace myui
