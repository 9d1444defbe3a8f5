/*
 * Builds colour layers through factories that call one another: the colour's alpha becomes the
 * node's opacity, the other channels its colour, and a given width and height replace the window
 * size set by Layer.
 */
#include "platform/scene/LayerColor.h"

namespace platform {

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = create();
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = create(color);
    l->setContentSize(Size(width, height));
    return l;
}

}  // namespace platform
