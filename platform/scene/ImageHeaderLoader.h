#pragma once

#include <optional>
#include <string>

#include "platform/scene/TextureLoader.h"

namespace platform {

/// \brief The headless loader: reads the pixel size from a PNG, JPEG or GIF header, no pixels.
class ImageHeaderLoader : public TextureLoader {
public:
    bool load(const std::string& fullPath, Texture2D& texture) override;

    struct PixelSize {
        int wide;
        int high;
    };
    /// The pixel size stored in an image file's bytes; empty when the format is not recognised.
    static std::optional<PixelSize> readSize(const std::string& bytes);
};

}  // namespace platform
