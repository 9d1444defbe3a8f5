/*
 * Computes samples from a seed by plain arithmetic, so the same seed gives the same sound again,
 * and writes samples as a mono 16-bit WAV file. Effects are one short gliding tone, loops a melody
 * over a bass. Seeds must not be negative, because their remainders choose lengths and table
 * entries.
 */
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamps first, since converting an out-of-range double is undefined; full level becomes 30000, a
// little under the 16-bit limit.
std::int16_t toSample(double v) { return static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 30000.0); }

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

}  // namespace

// Seed 7 gives 0.2 seconds, a start of 300 + 110 * 5 = 850 Hz, an end of 850 * 1.8 = 1530 Hz and,
// as 7 % 4 is 3, added noise.
std::vector<std::int16_t> ToneSynth::effect(int seed) {
    double seconds = 0.15 + 0.05 * (seed % 6);
    double start = 300.0 + 110.0 * ((seed * 7) % 11);
    double end = start * ((seed % 3 == 0) ? 0.5 : (seed % 3 == 1 ? 1.8 : 1.0));
    bool noisy = seed % 4 == 3;
    std::size_t n = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<std::int16_t> out(n);
    double phase = 0;
    unsigned noise = 12345u + static_cast<unsigned>(seed);
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(n);
        double freq = start + (end - start) * t;
        // The phase is summed step by step because the frequency changes; the wave then stays
        // continuous through the glide.
        phase += 2 * kPi * freq / kSampleRate;
        // Rises over the first fortieth of the sound and then falls towards zero, so neither end
        // is cut off hard.
        double env = std::min(1.0, t * 40.0) * (1.0 - t) * (1.0 - t);
        double v = std::sin(phase) * 0.7 + std::sin(2 * phase) * 0.2;
        if (noisy) {
            noise = noise * 1103515245u + 12345u;
            // Fifteen bits, 0 to 32767, are scaled to the range from -1 up to just below 1.
            v = v * 0.4 + (static_cast<double>((noise >> 16) & 0x7FFF) / 16384.0 - 1.0) * 0.6;
        }
        out[i] = toSample(v * env * 0.8);
    }
    return out;
}

std::vector<std::int16_t> ToneSynth::loop(int seed) {
    static const double scale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
    const int notes = 16;
    const std::size_t noteLength = static_cast<std::size_t>(kSampleRate / 4);
    std::vector<std::int16_t> out(noteLength * notes);
    for (int k = 0; k < notes; ++k) {
        // Seed 4 starts at entry 12 % 8 = 4 and moves on by 3, giving 440, 659.25 and 329.63 Hz.
        // Odd seeds play an octave lower.
        double freq = scale[(seed * 3 + k * (2 + seed % 3)) % 8] * ((seed % 2) ? 0.5 : 1.0);
        // Changes once every four notes and lies two octaves below the table.
        double bass = scale[(seed + (k / 4) * 3) % 8] * 0.25;
        for (std::size_t i = 0; i < noteLength; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            // The melody dies away and fades out over the note's last 200 samples; the ramp over
            // the first 50, applied below, covers the bass as well.
            double env = std::exp(-6.0 * t) * std::min(1.0, static_cast<double>(noteLength - i) / 200.0);
            double v = std::sin(2 * kPi * freq * t) * env * 0.5 + std::sin(2 * kPi * bass * t) * 0.2;
            out[static_cast<std::size_t>(k) * noteLength + i] = toSample(v * std::min(1.0, static_cast<double>(i) / 50.0));
        }
    }
    return out;
}

bool ToneSynth::writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data, so 38
    // for a single sample.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

}  // namespace sound
