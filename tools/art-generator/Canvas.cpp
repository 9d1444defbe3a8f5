/*
 * Paints shapes and text into a 32-bit RGBA surface in memory and saves it as a PNG. The shape and
 * text methods work out which pixels they cover and pass them to blendPixel(), the one place that
 * clips to the picture and mixes colours. Fonts are shared by all canvases: setFontFile() has to
 * name the file before the first text() call, and closeFonts() releases what was opened.
 */
#include "Canvas.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace art {

namespace {

std::string& fontFile() {
    static std::string path;
    return path;
}

// The cast drops the fraction, so 127.9 becomes 127; clamping first keeps values outside 0 to 255
// from wrapping or being undefined.
std::uint8_t clampByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

// The canvas owns the surface until its destructor frees it. It starts fully transparent, so
// unpainted areas stay see-through in the saved file.
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) {
        throw std::runtime_error(std::string("cannot create a picture: ") + SDL_GetError());
    }
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 0));
}

Canvas::~Canvas() { SDL_FreeSurface(surface_); }

// Pixels outside the picture are ignored, which lets shapes extend past its edges. An opaque
// colour simply replaces what was there.
void Canvas::blendPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) {
        return;
    }
    auto* row = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint8_t* px = row + x * 4;
    if (c.a == 255) {
        px[0] = c.r; px[1] = c.g; px[2] = c.b; px[3] = 255;
        return;
    }
    float sa = c.a / 255.0f, da = px[3] / 255.0f;
    // Colours are stored without alpha multiplied in, so the mix is divided by the resulting
    // alpha, which can't be zero because c.a is at least 1 here. Over an empty pixel the new
    // colour stays unchanged; white with alpha 170 over opaque black gives a grey of about 170.
    float oa = sa + da * (1 - sa);
    auto mix = [&](std::uint8_t s, std::uint8_t d) { return clampByte((s * sa + d * da * (1 - sa)) / oa); };
    px[0] = mix(c.r, px[0]);
    px[1] = mix(c.g, px[1]);
    px[2] = mix(c.b, px[2]);
    px[3] = clampByte(oa * 255);
}

// Blends like any other shape: a translucent colour tints the existing picture, and a fully
// transparent one changes nothing.
void Canvas::fill(Colour c) { fillRect(0, 0, width_, height_, c); }

void Canvas::fillRect(int x, int y, int w, int h, Colour c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            blendPixel(xx, yy, c);
        }
    }
}

void Canvas::strokeRect(int x, int y, int w, int h, int t, Colour c) {
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    // The sides leave out the corners already painted above, since a translucent colour would
    // otherwise be blended twice there. For a 10 × 10 frame with t = 2, they are 6 high.
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::fillRoundRect(int x, int y, int w, int h, int radius, Colour c) {
    // Limited to half of each side so that opposite corners can't overlap.
    radius = std::min({radius, w / 2, h / 2});
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) {
            // dx and dy stay 0 outside the corner bands and grow from 1 to radius towards the
            // outer edge. With radius 4, the corner pixel has 16 + 16 = 32 > 16 and is left out,
            // while an edge pixel with dx = 0, dy = 4 is painted.
            int dx = 0, dy = 0;
            if (xx < x + radius) dx = x + radius - xx;
            else if (xx >= x + w - radius) dx = xx - (x + w - radius - 1);
            if (yy < y + radius) dy = y + radius - yy;
            else if (yy >= y + h - radius) dy = yy - (y + h - radius - 1);
            if (dx * dx + dy * dy <= radius * radius) {
                blendPixel(xx, yy, c);
            }
        }
    }
}

// The centre pixel is counted, so the circle is 2 * radius + 1 pixels wide: radius 2 gives 5, and
// radius 0 a single pixel.
void Canvas::fillCircle(int cx, int cy, int radius, Colour c) {
    for (int yy = cy - radius; yy <= cy + radius; ++yy) {
        for (int xx = cx - radius; xx <= cx + radius; ++xx) {
            int dx = xx - cx, dy = yy - cy;
            if (dx * dx + dy * dy <= radius * radius) {
                blendPixel(xx, yy, c);
            }
        }
    }
}

void Canvas::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour c) {
    int minX = std::min({x1, x2, x3}), maxX = std::max({x1, x2, x3});
    int minY = std::min({y1, y2, y3}), maxY = std::max({y1, y2, y3});
    // The sign tells on which side of the line from a to b the point lies; zero means on the line.
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return static_cast<long>(bx - ax) * (py - ay) - static_cast<long>(by - ay) * (px - ax);
    };
    for (int yy = minY; yy <= maxY; ++yy) {
        for (int xx = minX; xx <= maxX; ++xx) {
            long a = edge(x1, y1, x2, y2, xx, yy), b = edge(x2, y2, x3, y3, xx, yy), d = edge(x3, y3, x1, y1, xx, yy);
            // Accepting both signs makes the order of the corners irrelevant, and including zero
            // paints the edges too.
            if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) {
                blendPixel(xx, yy, c);
            }
        }
    }
}

// Affects only sizes opened afterwards; a size that is already open keeps its old font until
// closeFonts().
void Canvas::setFontFile(const std::string& path) { fontFile() = path; }

static std::map<int, TTF_Font*>& openFonts() {
    static std::map<int, TTF_Font*> fonts;
    return fonts;
}

void Canvas::closeFonts() {
    for (auto& [size, f] : openFonts()) {
        TTF_CloseFont(f);
    }
    // Without this, a later font() call would return a pointer to a closed font.
    openFonts().clear();
}

TTF_Font* Canvas::font(int pixelSize) {
    // Fonts stay open for the whole run: the same few sizes serve hundreds of pictures.
    auto& fonts = openFonts();
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) {
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(fontFile().c_str(), pixelSize);
    if (f == nullptr) {
        throw std::runtime_error("cannot open the font " + fontFile() + ": " + TTF_GetError());
    }
    fonts[pixelSize] = f;
    return f;
}

// Centres the text on (cx, cy) and shrinks it until it fits maxWidth. Size 6 is the floor, where
// the text is drawn even if it is still too wide.
void Canvas::text(const std::string& utf8, int cx, int cy, int pixelSize, int maxWidth, Colour c) {
    if (utf8.empty()) {
        return;
    }
    int size = std::max(6, pixelSize);
    SDL_Surface* rendered = nullptr;
    while (true) {
        rendered = TTF_RenderUTF8_Blended(font(size), utf8.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
        if (rendered == nullptr) {
            throw std::runtime_error(std::string("cannot draw text: ") + TTF_GetError());
        }
        if (rendered->w <= maxWidth || size <= 6) {
            break;
        }
        SDL_FreeSurface(rendered);
        // Each retry is about 15% smaller, rounded down: 20, 17, 14, 11, 9, 7, 6.
        size = std::max(6, size * 85 / 100);
    }
    // The loop below reads bytes as red, green, blue and alpha, so the rendered text has to be in
    // that layout. Its alpha holds the smooth glyph edges, which blendPixel() mixes into the
    // background.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    }
    int x0 = cx - rgba->w / 2, y0 = cy - rgba->h / 2;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* px = row + x * 4;
            blendPixel(x0 + x, y0 + y, Colour{px[0], px[1], px[2], px[3]});
        }
    }
    SDL_FreeSurface(rgba);
}

bool Canvas::savePng(const std::string& path, std::string& error) const {
    std::error_code ec;
    // A failure here isn't reported by itself; if the folder is unavailable, saving fails next and
    // supplies the error text.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace art
