/*
 * Builds the modal dialog around the layout that the base `init` loads, so nothing else runs when
 * that load fails. The dimmer goes in one z step below the layout root, then the touch priorities
 * are handed down the node tree.
 */
#include "Layer/ModalDialogLayer.h"

#include "Util/Util.h"
#include "platform/app/Director.h"
#include "platform/scene/LayerColor.h"

namespace layer {

namespace {
constexpr std::uint8_t kDimmerOpacity = 100;
/// The dimmer reaches this far beyond the view, so taller screens show no undimmed strip.
constexpr float kDimmerExtraHeight = 200;
}  // namespace

ModalDialogLayer::ModalDialogLayer() { setTouchPriority(kTouchPriority); }

bool ModalDialogLayer::init(const char* path) {
    if (!BaseDialogLayer::init(path)) return false;
    platform::Node* root = getLayoutRoot();

    const platform::Size view = util::Util::getViewSize();
    const platform::Size size(view.width, view.height + kDimmerExtraHeight);
    platform::LayerColor* dimmer =
        platform::LayerColor::create(platform::Color4B{0, 0, 0, kDimmerOpacity}, size.width, size.height);
    // The dimmer is centred on this layer's origin: a 320 x 480 view gives a 320 x 680 dimmer
    // placed at (-160, -340).
    dimmer->setPosition(platform::Point(-size.width / 2, -size.height / 2));
    addChild(dimmer, root->getZOrder() - 1);

    setTouchEnabled(true);
    setTouchPriority(getTouchPriority());
    root->setPosition(platform::Director::getInstance().getVisibleOrigin());
    // At the default priority of -356 the layout's layers get -357, and the lower number is asked
    // first.
    setPriorityForChildren(root, getTouchPriority() - 1);
    setZOrder(kZOrder);
    return true;
}

bool ModalDialogLayer::onTouchBegan(platform::Touch*) { return true; }

void ModalDialogLayer::setPriorityForChildren(platform::Node* node, int priority) {
    if (!node) return;
    // Working on a copy of the list keeps the children alive and the loop valid if a priority
    // change alters the tree.
    const std::vector<platform::RefPtr<platform::Node>> children = node->getChildren();
    for (const auto& child : children) {
        if (auto* layer = platform::dyncast<platform::Layer>(child.get())) layer->setTouchPriority(priority);
        setPriorityForChildren(child.get(), priority);
    }
}

void ModalDialogLayer::setPriorityForChildren() { setPriorityForChildren(this, getTouchPriority() - 1); }

}  // namespace layer
