/*
 * Scrolls and zooms a container node by changing its position and scale, which are the only record
 * of the offset and zoom. Touches gathered in onTouchBegan drive onTouchMoved: one finger goes
 * through setContentOffset, two through setZoomScaleAround. Both paths end in a container
 * position, clamped by clampOffset where bounce does not allow overshoot, and then tell the
 * delegate. Lifting the last finger brings an overshot container back through relocateContainer.
 */
#include "platform/scene/ScrollView.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/ScrollViewDelegate.h"

namespace platform {

ScrollView::ScrollView() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Point());
    setTouchEnabled(true);
    // Usable as constructed, so that subclasses made with `new` need no extra set-up.
    setViewSize(Size(200, 200));
    // Null makes an empty layer, so a container exists from construction on.
    setContainer(nullptr);
}

ScrollView* ScrollView::create() {
    auto* v = new ScrollView();
    v->autorelease();
    return v;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* v = create();
    v->setViewSize(viewSize);
    if (container) v->setContainer(container);
    return v;
}

std::string ScrollView::getDescription() const {
    const Point o = getContentOffset();
    char buf[128];
    std::snprintf(buf, sizeof buf, "offset=(%.2f,%.2f) zoom=%.3f view=(%.2fx%.2f)", static_cast<double>(o.x),
                  static_cast<double>(o.y), static_cast<double>(getZoomScale()), static_cast<double>(viewSize_.width),
                  static_cast<double>(viewSize_.height));
    return buf;
}

void ScrollView::setContainer(Node* container) {
    // Held here so that removing the old container cannot free the new one, for example when the
    // new one is its child.
    RefPtr<Node> next(container ? container : Layer::create());
    if (next == container_) return;
    if (container_) removeChild(container_.get(), true);
    container_ = next;
    // A node can arrive with another parent, and must leave it before addChild below.
    if (next->getParent()) next->removeFromParentAndCleanup(false);
    next->setIgnoreAnchorPointForPosition(false);
    // With a zero anchor, the position is the container's lower-left corner, which the offset and
    // zoom arithmetic relies on.
    next->setAnchorPoint(Point());
    next->setPosition(Point());
    addChild(next.get());
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The qualified call sizes the view itself; the override below would resize the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    static const Size kNone;
    return container_ ? container_->getContentSize() : kNone;
}

Point ScrollView::minContainerOffset() const {
    const Size c = getContentSize();
    const float s = getZoomScale();
    // A 200-wide view over a 500-wide container gives -300 at zoom 1 and -800 at zoom 2.
    return {viewSize_.width - c.width * s, viewSize_.height - c.height * s};
}

Point ScrollView::maxContainerOffset() const { return {0, 0}; }

Point ScrollView::clampOffset(const Point& offset) const {
    const Point lo = minContainerOffset();
    // The edge is negative for a container larger than the view and positive for a smaller one, so
    // it is ordered against 0 first. An edge of -300 allows -300 to 0; a 120-wide container in a
    // 200-wide view allows 0 to 80.
    auto clampAxis = [](float v, float edge) { return std::clamp(v, std::min(edge, 0.0f), std::max(edge, 0.0f)); };
    return {clampAxis(offset.x, lo.x), clampAxis(offset.y, lo.y)};
}

void ScrollView::setContentOffset(const Point& offset, bool) {
    if (!container_) return;
    // With bounce on, the offset is stored as given, including one set by a direct caller, and
    // stays past the edge until relocateContainer runs.
    container_->setPosition(bounceable_ ? offset : clampOffset(offset));
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Point ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Point(); }

void ScrollView::relocateContainer() {
    const Point clamped = clampOffset(getContentOffset());
    if (!(clamped == getContentOffset())) {
        // The container cannot be null here: without one the offset is zero, which the clamp range
        // always includes.
        container_->setPosition(clamped);
        if (delegate_) delegate_->scrollViewDidScroll(this);
    }
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1; }

void ScrollView::setZoomScale(float scale, bool) {
    setZoomScaleAround(scale, convertToWorldSpace(Point(viewSize_.width / 2, viewSize_.height / 2)));
}

void ScrollView::setZoomScaleAround(float scale, const Point& worldCentre) {
    if (!container_) return;
    // The limits are stored unchecked and std::clamp needs them in order, so they are sorted
    // first. Both start at 1, which holds the zoom at 1 until one is changed.
    const float lo = std::min(minScale_, maxScale_), hi = std::max(minScale_, maxScale_);
    scale = std::clamp(scale, lo, hi);
    if (scale == container_->getScaleX() && scale == container_->getScaleY()) return;
    // Notes which container point lies under the centre before scaling, then moves the container
    // by the distance that point drifted. Going from zoom 1 to 2 around view point (100, 100) with
    // offset (0, 0), the point drifts to (200, 200), so the offset becomes (-100, -100).
    const Point inContainer = container_->convertToNodeSpace(worldCentre);
    container_->setScale(scale);
    const Point moved = container_->convertToWorldSpace(inContainer);
    // Both points are taken into the view's space because the container's position is measured
    // there.
    const Point shift = convertToNodeSpace(worldCentre) - convertToNodeSpace(moved);
    Point offset = container_->getPosition() + shift;
    // A two-finger pinch has dragging_ off, so its result is clamped even with bounce on, and near
    // an edge the centre point may shift.
    container_->setPosition(bounceable_ && dragging_ ? offset : clampOffset(offset));
    if (delegate_) {
        delegate_->scrollViewDidZoom(this);
        delegate_->scrollViewDidScroll(this);
    }
}

Rect ScrollView::getViewRect() const {
    Point origin = convertToWorldSpace(Point());
    float sx = 1, sy = 1;
    for (const Node* n = this; n; n = n->getParent()) {
        sx *= n->getScaleX();
        sy *= n->getScaleY();
    }
    float w = viewSize_.width * sx, h = viewSize_.height * sy;
    // A negative total scale puts the origin on the far side: origin x 300 with width -200 becomes
    // x 100 with width 200.
    if (w < 0) {
        origin.x += w;
        w = -w;
    }
    if (h < 0) {
        origin.y += h;
        h = -h;
    }
    return {origin, Size(w, h)};
}

bool ScrollView::getClippingRect(Rect& worldRect) const {
    if (!clipping_) return false;
    worldRect = getViewRect();
    return true;
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node || !container_) return false;
    return container_->getNodeToWorldTransform().apply(node->getBoundingBox()).intersectsRect(getViewRect());
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A hidden ancestor blocks the touch just as a hidden view does.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (touches_.size() >= 2 || !container_) return false;
    if (std::find(touches_.begin(), touches_.end(), touch) != touches_.end()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        touchLength_ = 0;
    } else {
        // A second finger turns dragging into a pinch; its starting distance is the base for the
        // first zoom step.
        touchLength_ = touches_[0]->getLocation().distance(touches_[1]->getLocation());
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    if (touches_.size() == 1 && dragging_) {
        const Point now = convertTouchToNodeSpace(touch);
        Point move = now - touchPoint_;
        touchPoint_ = now;
        // Set even when the direction setting cancels the whole move.
        touchMoved_ = true;
        if (direction_ == ScrollViewDirection::Horizontal) move.y = 0;
        if (direction_ == ScrollViewDirection::Vertical) move.x = 0;
        if (direction_ == ScrollViewDirection::None) move = Point();
        setContentOffset(getContentOffset() + move);
    } else if (touches_.size() == 2) {
        const Point a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
        const float length = a.distance(b);
        // Fingers going from 100 to 150 apart at zoom 1 ask for zoom 1.5. A zero distance gives no
        // usable ratio, so that step only records the new length.
        if (touchLength_ > 0 && length > 0) setZoomScaleAround(getZoomScale() * length / touchLength_, (a + b) * 0.5f);
        // Each ratio is relative to the previous event, since the current zoom already includes
        // the earlier steps.
        touchLength_ = length;
        touchMoved_ = true;
    }
}

void ScrollView::onTouchEnded(Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end()) return;
    touches_.erase(it);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        // Runs after the flags are cleared, so the delegate sees the drag as finished.
        if (bounceable_) relocateContainer();
    } else {
        // The remaining finger carries on dragging from where it is.
        touchPoint_ = convertTouchToNodeSpace(touches_[0].get());
        dragging_ = true;
        touchLength_ = 0;
    }
}

void ScrollView::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

void ScrollView::onExit() {
    // A touch that ends after this is no longer found in the list and is ignored.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (!enabled) {
        touches_.clear();
        dragging_ = false;
        touchMoved_ = false;
    }
    Layer::setTouchEnabled(enabled);
}

}  // namespace platform
