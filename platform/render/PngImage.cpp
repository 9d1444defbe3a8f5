/*
 * Keeps a picture as one array of colours, row after row, and moves it to and from image files
 * through SDL surfaces. Both directions use the RGBA32 format, so load and save handle the same
 * four bytes per pixel. Bounds are checked in pixel and setPixel, through which load, save and
 * fillRect reach the array.
 */
#include "platform/render/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace platform {

// Negative sizes become 0. width_ and height_ are declared before pixels_, so they are set when
// its length is computed; widening before the multiplication keeps large sizes from overflowing
// int.
PngImage::PngImage(int width, int height, const Color4B& fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

PngImage PngImage::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    PngImage image(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows may be padded, so the step is pitch bytes, not width times 4.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            image.setPixel(x, y, Color4B(p[0], p[1], p[2], p[3]));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return image;
}

bool PngImage::save(const std::string& path) const {
    if (isEmpty()) return false;
    // RGBA32 names the byte order in memory on every machine, so the bytes can be written directly.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < width_; ++x) {
            const Color4B c = pixel(x, y);
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Color4B PngImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // At width 10, pixel (3, 2) is element 2 * 10 + 3 = 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void PngImage::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

// Parts outside the picture are dropped by setPixel; a zero or negative w or h fills nothing.
void PngImage::fillRect(int x, int y, int w, int h, const Color4B& color) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) setPixel(xx, yy, color);
}

}  // namespace platform
