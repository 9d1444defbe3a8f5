/*
 * Keeps a texture's key and pixel size, clamping negative dimensions to zero, and converts the
 * size to points on request.
 */
#include "platform/scene/Texture2D.h"

#include <algorithm>

#include "platform/app/Director.h"

namespace platform {

Texture2D::Texture2D(std::string key, int wide, int high)
    : key_(std::move(key)), pixelsWide_(std::max(0, wide)), pixelsHigh_(std::max(0, high)) {}

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh) {
    auto* t = new Texture2D(key, pixelsWide, pixelsHigh);
    t->autorelease();
    return t;
}

void Texture2D::setPixelSize(int wide, int high) {
    pixelsWide_ = std::max(0, wide);
    pixelsHigh_ = std::max(0, high);
}

// Computed on each call, so a changed scale factor applies at once: 200 pixels at factor 2 give
// 100 points.
Size Texture2D::getContentSize() const {
    const float f = Director::getInstance().getContentScaleFactor();
    return {static_cast<float>(pixelsWide_) / f, static_cast<float>(pixelsHigh_) / f};
}

}  // namespace platform
