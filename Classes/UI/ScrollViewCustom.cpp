#include "UI/ScrollViewCustom.h"

#include <algorithm>

namespace myui {

ScrollViewCustom* ScrollViewCustom::create() {
    return create(platform::Size(200, 200));
}

ScrollViewCustom* ScrollViewCustom::create(const platform::Size& viewSize, platform::Node* container) {
    auto* view = new ScrollViewCustom();
    view->autorelease();
    view->setViewSize(viewSize);
    view->setContainer(container);
    return view;
}

void ScrollViewCustom::onTouchEnded(platform::Touch* touch) {
    // Forgotten even while hidden: a touch kept after a view was hidden mid-drag would block the
    // view's next touches.
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it != touches_.end()) touches_.erase(it);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

}  // namespace myui
