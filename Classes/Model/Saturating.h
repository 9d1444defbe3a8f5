#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace model {

/// \brief Sums of 32-bit record values that stop at the ends of the range instead of wrapping
/// (money and shop totals grow without limit over months of play).
namespace Saturating {

inline int add(int value, std::int64_t n) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + n;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

inline int clamp(std::int64_t value, int low, int high) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace Saturating

}  // namespace model
