#pragma once

#include <set>
#include <string>

#include "platform/scene/TextureLoader.h"

struct SDL_Surface;

namespace platform {

class FontLibrary;

/// \brief Decodes pictures for the renderer and gives their real pixel sizes to the scene graph.
///
/// A picture that is missing or cannot be decoded still loads, as a tinted box with the file's base
/// name (logged once per file), so a screen with a missing asset shows where it is instead of
/// failing.
class SdlTextureLoader : public TextureLoader {
public:
    /// `fonts` draws the names on placeholders; it must outlive the loader.
    explicit SdlTextureLoader(FontLibrary& fonts);
    ~SdlTextureLoader() override;

    bool load(const std::string& fullPath, Texture2D& texture) override;

    /// Side of a placeholder box in pixels, unless the texture already has a size.
    static constexpr int kPlaceholderSide = 64;
    /// The fill colour of a file's placeholder (the same for the same base name).
    static void placeholderColor(const std::string& baseName, unsigned char rgb[3]);
    /// A placeholder box with `label` written in it; the caller frees it.
    SDL_Surface* makePlaceholder(const std::string& label, int width, int height);

private:
    FontLibrary& fonts_;
    std::set<std::string> reported_;
    bool imageReady_ = false;
};

}  // namespace platform
