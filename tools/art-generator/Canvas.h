#pragma once

#include "Colour.h"

#include <SDL.h>

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace art {

/// \brief A transparent picture in memory with the few drawing operations the placeholders need.
///
/// Coordinates are in pixels; the painter scales points before calling.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(Colour c);
    void fillRect(int x, int y, int w, int h, Colour c);
    void strokeRect(int x, int y, int w, int h, int thickness, Colour c);
    void fillRoundRect(int x, int y, int w, int h, int radius, Colour c);
    void fillCircle(int cx, int cy, int radius, Colour c);
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, Colour c);
    /// Draws UTF-8 text centred on (cx, cy), shrinking it until it fits maxWidth.
    void text(const std::string& utf8, int cx, int cy, int pixelSize, int maxWidth, Colour c);

    /// Writes a PNG, creating the folders on the way; false with SDL's reason on failure.
    bool savePng(const std::string& path, std::string& error) const;

    static void setFontFile(const std::string& path);
    static void closeFonts();

private:
    void blendPixel(int x, int y, Colour c);
    static TTF_Font* font(int pixelSize);

    int width_;
    int height_;
    SDL_Surface* surface_;
};

}  // namespace art
