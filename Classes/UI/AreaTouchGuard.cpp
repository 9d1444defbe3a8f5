/*
 * Tests where a touch begins against a rectangle fixed at creation, and can move the layers of a
 * given subtree one priority step ahead of that test. Call putAhead() once the subtree is
 * complete, since layers added later keep their own priority.
 */
#include "UI/AreaTouchGuard.h"

#include "platform/input/Touch.h"

namespace myui {

AreaTouchGuard* AreaTouchGuard::create(const platform::Point& centre, const platform::Size& size) {
    auto* guard = new AreaTouchGuard();
    guard->autorelease();
    guard->setTouchPriority(kTouchPriority);
    // Turns the centre into a corner origin: centre (0, 24) with size 316 x 316 gives origin
    // (-158, -134).
    guard->area_ = platform::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return guard;
}

void AreaTouchGuard::putAhead(platform::Node* root) {
    if (!root) return;
    for (const auto& child : root->getChildren()) {
        // Parents first: a child set after its parent is the newer one and is asked before it.
        if (auto* layer = platform::dyncast<platform::Layer>(child.get())) layer->setTouchPriority(kAheadPriority);
        putAhead(child.get());
    }
}

void AreaTouchGuard::onEnter() {
    platform::Layer::onEnter();
    setTouchEnabled(true);
}

bool AreaTouchGuard::onTouchBegan(platform::Touch* touch) {
    // The rectangle is in the parent's space, so without a parent there is nothing to convert to.
    if (!touch || !isVisible() || !getParent()) return false;
    return area_.containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

}  // namespace myui
