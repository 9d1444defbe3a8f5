/*
 * Fits a fixed design area into a pixel frame with one uniform scale and maps touches back through
 * that fit. Scale and viewport are recomputed from the stored sizes on each query, so a frame
 * resize needs no further call.
 */
#include "platform/app/View.h"

#include <algorithm>

namespace platform {

View* View::create(const Size& frameSize, int maxTextureSize) {
    auto* v = new View(frameSize, maxTextureSize);
    v->autorelease();
    return v;
}

void View::setFrameSize(const Size& pixels) { frameSize_ = pixels; }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    designSet_ = true;
    policy_ = policy;
}

Size View::getDesignResolutionSize() const { return designSet_ ? designSize_ : frameSize_; }

float View::getScale() const {
    const Size design = getDesignResolutionSize();
    if (design.width <= 0 || design.height <= 0) return 1;
    // The smaller ratio keeps both axes inside the frame: frame 960x800 with design 480x320 gives
    // min(2, 2.5) = 2, a 960x640 viewport and bars 80 pixels high.
    return std::min(frameSize_.width / design.width, frameSize_.height / design.height);
}

Rect View::getViewportRect() const {
    const Size design = getDesignResolutionSize();
    const float s = getScale();
    const float w = design.width * s, h = design.height * s;
    return {(frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h};
}

Point View::convertFramePointToDesign(const Point& pixels) const {
    const Rect vp = getViewportRect();
    const float s = getScale();
    if (s <= 0) return pixels;
    // Flips y, since touches count down from the top. Points on the bars fall outside the design
    // range.
    const float fromBottom = frameSize_.height - pixels.y;
    return {(pixels.x - vp.getMinX()) / s, (fromBottom - vp.getMinY()) / s};
}

}  // namespace platform
