/*
 * Decodes picture files into ARGB8888 surfaces and attaches them to textures, painting a labelled
 * placeholder when decoding fails. load() is the entry point: it falls back to makePlaceholder(),
 * which takes its fill from placeholderColor() and its lettering from the shared font library. The
 * constructor's decoder result decides whether load() tries to decode at all.
 */
#include "platform/render/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/base/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TexturePixels.h"
#include "platform/scene/Texture2D.h"

namespace platform {

SdlTextureLoader::SdlTextureLoader(FontLibrary& fonts) : fonts_(fonts) {
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns a mask of the formats that started, so only PNG is required here; without
    // it load() gives each picture a placeholder.
    imageReady_ = (IMG_Init(wanted) & IMG_INIT_PNG) != 0;
    if (!imageReady_) PLATFORM_LOG_ERROR("render: the image decoder did not start (%s)", IMG_GetError());
}

SdlTextureLoader::~SdlTextureLoader() {
    if (imageReady_) IMG_Quit();
}

void SdlTextureLoader::placeholderColor(const std::string& baseName, unsigned char rgb[3]) {
    // FNV-1a: stable across runs, so a missing picture keeps its colour between screenshots.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : baseName) h = (h ^ c) * 16777619u;
    // The masks keep red and blue within 96 to 223 and green within 32 to 95, so white lettering
    // stays readable. For example, "a" hashes to 0xe40c292c, giving 140, 73, 108.
    rgb[0] = static_cast<unsigned char>(96 + (h & 0x7f));
    rgb[1] = static_cast<unsigned char>(32 + ((h >> 8) & 0x3f));
    rgb[2] = static_cast<unsigned char>(96 + ((h >> 16) & 0x7f));
}

SDL_Surface* SdlTextureLoader::makePlaceholder(const std::string& label, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    unsigned char rgb[3];
    placeholderColor(label, rgb);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgb[0], rgb[1], rgb[2], 200));
    const Uint32 border = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    const SDL_Rect edges[] = {{0, 0, width, 2}, {0, height - 2, width, 2}, {0, 0, 2, height}, {width - 2, 0, 2, height}};
    for (const auto& e : edges) SDL_FillRect(s, &e, border);

    if (TTF_Font* font = fonts_.font("", 10); font && !label.empty()) {
        const SDL_Color white{255, 255, 255, 255};
        // Wrapping at width - 4 leaves room for the two-pixel border on both sides; the floor of 1
        // stops a tiny width from turning into a huge unsigned value.
        if (SDL_Surface* text = TTF_RenderUTF8_Blended_Wrapped(font, label.c_str(), white,
                                                               static_cast<Uint32>(std::max(1, width - 4)))) {
            // Centres the text but never starts it over the top or left border: in a width of 64,
            // text 40 wide starts at 12, while text 100 wide starts at 2 and is clipped on the
            // right.
            SDL_Rect dst{std::max(2, (width - text->w) / 2), std::max(2, (height - text->h) / 2), text->w, text->h};
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(text, nullptr, s, &dst);
            SDL_FreeSurface(text);
        }
    }
    return s;
}

bool SdlTextureLoader::load(const std::string& fullPath, Texture2D& texture) {
    SDL_Surface* decoded = imageReady_ ? IMG_Load(fullPath.c_str()) : nullptr;
    SDL_Surface* pixels = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (decoded) SDL_FreeSurface(decoded);
    bool placeholder = false;
    if (!pixels) {
        const std::string base = std::filesystem::path(fullPath).filename().string();
        // insert() reports true only for a new path, so repeated loads of the same picture warn
        // once.
        if (reported_.insert(fullPath).second)
            PLATFORM_LOG_WARN("render: picture %s is missing or unreadable; drawing a placeholder", fullPath.c_str());
        // A texture that already has a size (read from the file's header) keeps it, so sprites
        // made from it keep their layout.
        const int w = texture.getPixelsWide() > 0 ? texture.getPixelsWide() : kPlaceholderSide;
        const int h = texture.getPixelsHigh() > 0 ? texture.getPixelsHigh() : kPlaceholderSide;
        pixels = makePlaceholder(base, w, h);
        placeholder = true;
        // A missing picture still counts as loaded; failure means even the placeholder surface
        // could not be created, and the texture is left unchanged.
        if (!pixels) return false;
    }
    texture.setPixelSize(pixels->w, pixels->h);
    texture.setRendererData(std::make_shared<TexturePixels>(pixels, placeholder));
    return true;
}

}  // namespace platform
