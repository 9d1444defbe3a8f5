/*
 * Builds the dialogue backdrop and turns taps on it into calls to MessageBoxManager's
 * nextMessageCallback(). It holds no dialogue state of its own; in the touch handler, visibility
 * alone decides whether a touch is claimed.
 */
#include "Manager/MessageBoxModalLayer.h"

#include "Manager/MessageBoxManager.h"
#include "platform/app/Director.h"
#include "platform/input/Touch.h"

namespace manager {

MessageBoxModalLayer* MessageBoxModalLayer::create() {
    auto* layer = new MessageBoxModalLayer();
    layer->initLayer();
    layer->autorelease();
    return layer;
}

bool MessageBoxModalLayer::initLayer() {
    const platform::Size size = platform::Director::getInstance().getWinSize();
    setContentSize(size);
    setPosition(platform::Point(0, 0));
    // Black at 100 matches the manager's initial modalColor_ and modalOpacity_.
    setColor(platform::Color3B{0, 0, 0});
    setOpacity(100);
    setVisible(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool MessageBoxModalLayer::onTouchBegan(platform::Touch* touch) {
    // Hidden with the dialogue: the screen behind gets its taps back.
    if (!isVisible()) return false;
    const platform::Point local = convertTouchToNodeSpace(touch);
    const platform::Size size = getContentSize();
    if (platform::Rect(0, 0, size.width, size.height).containsPoint(local)) {
        MessageBoxManager::sharedManager()->nextMessageCallback();
    }
    // Claimed even when the point misses the rectangle, so with swallowing on, a visible backdrop
    // keeps the touch from the screen behind.
    return true;
}

}  // namespace manager
