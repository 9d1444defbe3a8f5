/*
 * Looks frames up by name and, on a miss, makes one from the image of that name and stores it for
 * later calls. A failed load stores nothing, so the next lookup tries again.
 */
#include "platform/scene/SpriteFrameCache.h"

#include "platform/scene/TextureCache.h"

namespace platform {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    Texture2D* texture = TextureCache::shared().addImage(name);
    if (!texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(texture);
    frames_[name] = frame;
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Each frame holds a reference to its texture, so run this before
// TextureCache::removeUnusedTextures to free those textures too.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

}  // namespace platform
