#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace platform {

/// \brief An RGBA picture in memory that reads and writes PNG files (test pictures, screenshot checks).
class PngImage {
public:
    PngImage() = default;
    PngImage(int width, int height, const Color4B& fill = Color4B(0, 0, 0, 0));

    /// Empty (0 × 0) when the file cannot be read.
    static PngImage load(const std::string& path);
    bool save(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    /// From the top-left corner; transparent black outside.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);
    /// Fills the rectangle of `w` × `h` pixels whose top-left corner is (x, y).
    void fillRect(int x, int y, int w, int h, const Color4B& color);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color4B> pixels_;
};

}  // namespace platform
