/*
 * Resamples by stepping through the input at the given speed and blending the two nearest frames,
 * channel by channel.
 */
#include "platform/audio/PcmResample.h"

#include <cmath>

namespace platform::PcmResample {

std::vector<std::int16_t> changeSpeed(const std::int16_t* samples, std::size_t frames, int channels,
                                      float speed) {
    if (channels <= 0 || frames == 0 || samples == nullptr) return {};
    const auto ch = static_cast<std::size_t>(channels);
    if (!(speed > 0.0f) || !std::isfinite(speed)) return std::vector<std::int16_t>(samples, samples + frames * ch);

    // At speed 2, 100 frames become 50; at 0.5 they become 200.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / speed));
    std::vector<std::int16_t> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * speed;
        auto i0 = static_cast<std::size_t>(pos);
        if (i0 >= frames) i0 = frames - 1;
        // The last frame has no successor and blends with itself: at speed 0.5, output frame 199
        // reads position 99.5 of 100 and repeats frame 99.
        const std::size_t i1 = i0 + 1 < frames ? i0 + 1 : i0;
        const double t = pos - static_cast<double>(i0);
        for (std::size_t c = 0; c < ch; ++c) {
            const double a = samples[i0 * ch + c];
            const double b = samples[i1 * ch + c];
            out[i * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace platform::PcmResample
