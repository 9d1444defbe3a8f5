#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace platform {

/// \brief The decoded pixels a texture carries for the renderer (kept as renderer data on the texture).
///
/// Pixels stay on the CPU side, so any renderer (window or offscreen) can make its own copy; the
/// serial tells renderers apart two pixel sets that happen to share an address over time.
class TexturePixels {
public:
    /// Takes over `surface` (freed with this object).
    TexturePixels(SDL_Surface* surface, bool placeholder);
    ~TexturePixels();
    TexturePixels(const TexturePixels&) = delete;
    TexturePixels& operator=(const TexturePixels&) = delete;

    SDL_Surface* surface() const { return surface_; }
    std::uint64_t serial() const { return serial_; }
    /// True when the picture was missing and this is the stand-in box.
    bool isPlaceholder() const { return placeholder_; }

private:
    SDL_Surface* surface_;
    std::uint64_t serial_;
    bool placeholder_;
};

}  // namespace platform
