/*
 * Maps keys, normally resolved full paths, to textures, so two names that resolve to one file
 * share one texture. On a miss, addImage has the loader fill a zero-sized texture, which enters
 * the map only when the load succeeds; a failed path is therefore tried again on the next call.
 */
#include "platform/scene/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ImageHeaderLoader.h"

namespace platform {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// The fallback is a function static, so the returned pointer stays valid after the call.
TextureLoader* TextureCache::getLoader() const {
    static ImageHeaderLoader headless;
    return loader_ ? loader_ : &headless;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    if (auto it = textures_.find(full); it != textures_.end()) return it->second.get();
    RefPtr<Texture2D> texture(Texture2D::create(full, 0, 0));
    if (!getLoader()->load(full, *texture)) {
        PLATFORM_LOG_WARN("texture not loaded: %s", path.c_str());
        return nullptr;
    }
    textures_[full] = texture;
    return texture.get();
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    // addTexture stores its key unresolved, so the string is tried as given before it is resolved.
    if (it == textures_.end()) it = textures_.find(FileUtils::shared().fullPathForFilename(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One texture may sit under several keys, so the scan goes on after a match.
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(FileUtils::shared().fullPathForFilename(path));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace platform
