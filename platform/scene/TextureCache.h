#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/scene/Texture2D.h"

namespace platform {

class TextureLoader;

/// \brief Textures by full path, loaded once through the installed loader.
///
/// The cache holds one reference to each texture; sprites using a texture hold the others, so
/// `removeUnusedTextures` drops exactly those only the cache still holds.
class TextureCache {
public:
    static TextureCache& shared();

    /// The texture of an image file (a search-path name or a full path), loaded on first use;
    /// null when the file is missing or unreadable.
    Texture2D* addImage(const std::string& path);
    /// Registers a texture made elsewhere under `key`.
    void addTexture(const std::string& key, Texture2D* texture);
    /// The cached texture for a name or full path, or null; never loads.
    Texture2D* textureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

    /// Installs the loader new textures go through; null restores the headless header reader.
    void setLoader(TextureLoader* loader) { loader_ = loader; }
    TextureLoader* getLoader() const;

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;
    TextureLoader* loader_ = nullptr;
};

}  // namespace platform
