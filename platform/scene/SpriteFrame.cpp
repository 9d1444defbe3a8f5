/*
 * Builds autoreleased texture rectangles and compares them by texture pointer and rectangle, so
 * two frames made separately from one texture can count as the same.
 */
#include "platform/scene/SpriteFrame.h"

namespace platform {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    auto* f = new SpriteFrame(texture, rect);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
    return create(texture, texture ? Rect(Point(), texture->getContentSize()) : Rect());
}

bool SpriteFrame::isSameAs(const SpriteFrame* other) const {
    return other && other->texture_ == texture_ && other->rect_ == rect_;
}

}  // namespace platform
