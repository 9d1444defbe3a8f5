/*
 * Shows a rectangle of a texture, with the content size following that rectangle. The factories
 * look up a texture or frame, return null if there is none, and otherwise fill an empty sprite
 * through the setters. Each change of picture ends in setTextureRect, which keeps rectangle and
 * size in step.
 */
#include "platform/scene/Sprite.h"

#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace platform {

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}

// A failed load passes null on, and createWithTexture returns null for it.
Sprite* Sprite::create(const std::string& file) { return createWithTexture(TextureCache::shared().addImage(file)); }

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::shared().addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    Sprite* s = create();
    s->setTexture(texture);
    // Must follow setTexture, which resets the rectangle to the whole texture.
    s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return nullptr;
    Sprite* s = create();
    s->setDisplayFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

std::string Sprite::getDescription() const {
    std::string d = "texture=\"";
    if (texture_) d += texture_->getKey();
    d += "\"";
    return d;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(Point(), texture->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // Null leaves the current picture in place, unlike setTexture, where null clears it.
    if (!frame) return;
    // Holds the frame until its rectangle has been read below.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

// The sprite stores no frame, only the texture and rectangle, so one is put together from them on
// request.
SpriteFrame* Sprite::displayFrame() const { return SpriteFrame::create(texture_.get(), textureRect_); }

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares by content, so a different frame object with the same texture and rectangle also
    // counts as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

}  // namespace platform
