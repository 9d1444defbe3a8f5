/*
 * Pairs a sprite frame with cap insets and a size for nine-part stretching. The file and name
 * factories turn their source into a frame and meet in createWithSpriteFrame. Until a size is set
 * the node takes its size from the frame; afterwards a new frame leaves the size alone.
 */
#include "platform/scene/Scale9Sprite.h"

#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace platform {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Point(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(texture));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) return nullptr;
    // A rectangle without a positive width and height stands for the whole texture.
    const Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Point(), texture->getContentSize());
    return createWithSpriteFrame(SpriteFrame::create(texture, r), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* s = create();
    // Stored unchecked: getCapInsets tests them against the current frame on each read, so insets
    // too large for one frame may fit the next.
    s->setCapInsets(capInsets);
    s->setSpriteFrame(frame);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName(name), capInsets);
}

std::string Scale9Sprite::getDescription() const {
    std::string d = "texture=\"";
    if (Texture2D* t = getTexture()) d += t->getKey();
    d += "\"";
    return d;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The qualified call avoids the override below, which would mark the size as chosen and stop
    // later frames from resizing the node.
    if (!preferredSet_) Node::setContentSize(getOriginalSize());
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

void Scale9Sprite::setContentSize(const Size& size) {
    preferredSet_ = true;
    Node::setContentSize(size);
}

bool Scale9Sprite::capInsetsFit() const {
    // Written as a negation so that NaN sizes also count as unset.
    if (!(capInsets_.size.width > 0 && capInsets_.size.height > 0)) return true;
    const Size o = getOriginalSize();
    return capInsets_.getMinX() >= 0 && capInsets_.getMinY() >= 0 && capInsets_.getMaxX() <= o.width &&
           capInsets_.getMaxY() <= o.height;
}

Rect Scale9Sprite::getCapInsets() const {
    if (capInsets_.size.width > 0 && capInsets_.size.height > 0 && capInsetsFit()) return capInsets_;
    const Size o = getOriginalSize();
    // A 90 x 60 picture gives (30, 20, 30, 20).
    return {o.width / 3, o.height / 3, o.width / 3, o.height / 3};
}

}  // namespace platform
