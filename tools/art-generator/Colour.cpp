/*
 * Mixes the colours the painters use: shades and tints of a given colour, and a base colour worked
 * out from a seed. Results pass through one clamp into bytes.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Clamps before the cast, since converting an out-of-range float to a byte is undefined; fractions
// are cut off.
std::uint8_t clampByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

Colour Colour::darker(float f) const { return {clampByte(r * (1 - f)), clampByte(g * (1 - f)), clampByte(b * (1 - f)), a}; }

Colour Colour::lighter(float f) const {
    return {clampByte(r + (255 - r) * f), clampByte(g + (255 - g) * f), clampByte(b + (255 - b) * f), a};
}

Colour colourFor(int seed, float saturation, float value) {
    // Golden-ratio steps round the hue wheel keep consecutive ids far apart in colour.
    float hue = std::fmod(0.13f + static_cast<float>(seed) * 0.618034f, 1.0f) * 6.0f;
    // Seed 0 with the defaults gives hue 0.78, so sector 0 and roughly (216, 190, 97).
    int sector = static_cast<int>(hue);
    float f = hue - static_cast<float>(sector);
    float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    float r = 0, g = 0, b = 0;
    switch (sector % 6) {
        case 0: r = value; g = t; b = p; break;
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        default: r = value; g = p; b = q; break;
    }
    return {clampByte(r * 255), clampByte(g * 255), clampByte(b * 255), 255};
}

}  // namespace art
