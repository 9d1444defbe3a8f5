#pragma once

#include <vector>

#include "platform/input/Touch.h"
#include "platform/scene/Layer.h"

namespace platform {

class ScrollViewDelegate;

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

/// \brief A window onto a larger container node, moved by dragging one finger and zoomed with two.
///
/// The content offset is the container's position. With bounce off every offset is clamped so the
/// container covers the view (a container smaller than the view stays within it); with bounce on
/// a drag may pass the edges and the offset is clamped when the last finger lifts. There is no
/// inertia. Zoom is clamped to [min scale, max scale] and keeps the point between the fingers
/// still. Touches that begin outside the view rectangle, or on a hidden view, are not claimed.
/// Drawing is clipped to the view rectangle.
class ScrollView : public Layer {
public:
    /// A 200 × 200 view over an empty layer.
    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    const char* getKindName() const override { return "ScrollView"; }
    std::string getDescription() const override;

    /// Replaces the container (the old one is removed with clean-up); null makes an empty layer.
    void setContainer(Node* container);
    Node* getContainer() const { return container_.get(); }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    /// The container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setContentOffset(const Point& offset, bool animated = false);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    void setZoomScale(float scale, bool animated = false);
    /// Zooms keeping `worldCentre` (a world point) where it is.
    void setZoomScaleAround(float scale, const Point& worldCentre);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setDirection(ScrollViewDirection d) { direction_ = d; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    /// The view's rectangle on screen: its world origin and the view size times every ancestor's scale.
    Rect getViewRect() const;
    bool getClippingRect(Rect& worldRect) const override;
    /// Whether `node`'s bounding box (in container space) meets the view.
    bool isNodeVisible(const Node* node) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void setTouchEnabled(bool enabled) override;

protected:
    ScrollView();
    Point clampOffset(const Point& offset) const;
    void relocateContainer();

    // Touch state, open to subclasses that change the drag behaviour.
    std::vector<RefPtr<Touch>> touches_;
    Point touchPoint_;
    float touchLength_ = 0;
    bool dragging_ = false;
    bool touchMoved_ = false;

private:
    RefPtr<Node> container_;
    Size viewSize_;
    float minScale_ = 1;
    float maxScale_ = 1;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
};

}  // namespace platform
