#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// \brief Speed change of interleaved 16-bit PCM, used to approximate effect pitch.
namespace PcmResample {

/// Plays `frames` frames of `channels` interleaved samples `speed` times as fast, with linear
/// interpolation: the result has about frames / speed frames, and its pitch moves with the speed
/// as a tape played faster would. A speed that is not a positive finite number copies the input.
std::vector<std::int16_t> changeSpeed(const std::int16_t* samples, std::size_t frames, int channels,
                                      float speed);

}  // namespace PcmResample

}  // namespace platform
