#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

/// \brief Makes short placeholder sounds as 16-bit mono samples and writes them as WAV files.
class ToneSynth {
public:
    static constexpr int kSampleRate = 22050;

    /// A short effect, different for each seed: a pitch sweep, optionally with noise.
    static std::vector<std::int16_t> effect(int seed);
    /// A four-second loop of a little arpeggio; it ends where it starts so it loops without a click.
    static std::vector<std::int16_t> loop(int seed);

    static bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples);
};

}  // namespace sound
