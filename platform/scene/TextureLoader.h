#pragma once

#include <string>

namespace platform {

class Texture2D;

/// \brief Fills a new texture from an image file; the texture cache calls the installed loader.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    /// Sets the texture's pixel size (and any renderer data) from the file; false when unreadable.
    virtual bool load(const std::string& fullPath, Texture2D& texture) = 0;
};

}  // namespace platform
