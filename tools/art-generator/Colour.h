#pragma once

#include <cstdint>

namespace art {

/// \brief An RGBA colour of the placeholder art.
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    Colour darker(float f) const;
    Colour lighter(float f) const;
    Colour withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

/// A colour picked from the hue wheel by a seed, spread so that neighbouring seeds differ.
Colour colourFor(int seed, float saturation = 0.55f, float value = 0.85f);

}  // namespace art
