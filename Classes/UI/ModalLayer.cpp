/*
 * Claims touches over the whole screen while giving descendant layers a priority one lower in
 * number, so they are asked first. Entering the scene sizes the dimmer and hands out the
 * priorities, so both are settled against the tree as it stands then.
 */
#include "UI/ModalLayer.h"

#include "platform/app/Director.h"
#include "platform/scene/LayerColor.h"

namespace myui {

namespace {
constexpr std::uint8_t kDimmerOpacity = 100;
}

ModalLayer::ModalLayer() {
    setTouchPriority(kTouchPriority);
}

ModalLayer* ModalLayer::create() {
    auto* layer = new ModalLayer();
    layer->autorelease();
    return layer;
}

// A layer added below this one after entry keeps its own priority until `setPriorityForChildren()`
// is called. With -256 here, descendants get -257.
void ModalLayer::onEnter() {
    platform::Layer::onEnter();
    coverVisibleArea();
    setTouchEnabled(true);
    setTouchPriority(getTouchPriority());
    setPriorityForChildren(this, getTouchPriority() - 1);
}

bool ModalLayer::onTouchBegan(platform::Touch*) {
    return true;
}

void ModalLayer::setBackLayer() {
    if (backLayer_) return;
    backLayer_ = true;
    const platform::Size size = platform::Director::getInstance().getVisibleSize();
    platform::LayerColor* dimmer =
        platform::LayerColor::create(platform::Color4B{0, 0, 0, kDimmerOpacity}, size.width, size.height);
    // This position suits a window centred on the screen; `coverVisibleArea` replaces it at once
    // if running, otherwise on entry.
    dimmer->setPosition(platform::Point(-size.width / 2, -size.height / 2));
    addChild(dimmer, getZOrder() - 1);
    dimmer_ = dimmer;
    if (isRunning()) coverVisibleArea();
}

void ModalLayer::coverVisibleArea() {
    if (!dimmer_ || dimmer_->getParent() != this) return;
    // From the screen's lower-left corner, in the layer's own space: it covers wherever the layer sits.
    platform::Director& director = platform::Director::getInstance();
    dimmer_->setPosition(convertToNodeSpace(director.getVisibleOrigin()));
    dimmer_->setContentSize(director.getVisibleSize());
}

void ModalLayer::setPriorityForChildren(platform::Node* node, int priority) {
    if (!node || node->getChildrenCount() == 0) return;
    // The copy holds references, so the walk stays valid if a priority change alters the child
    // list. Plain nodes are walked too, since layers may sit beneath them.
    const std::vector<platform::RefPtr<platform::Node>> children = node->getChildren();
    for (const auto& child : children) {
        if (auto* layer = platform::dyncast<platform::Layer>(child.get())) layer->setTouchPriority(priority);
        setPriorityForChildren(child.get(), priority);
    }
}

void ModalLayer::setPriorityForChildren() {
    setPriorityForChildren(this, getTouchPriority() - 1);
}

}  // namespace myui
