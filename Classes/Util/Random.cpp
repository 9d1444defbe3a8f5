#include "Util/Random.h"

#include <cmath>
#include <cstdlib>

namespace util {

float Random::drawUnit() {
    // 2^-31 is exact in float; the only rounding is the conversion of the drawn integer.
    return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
}

int Random::indexOf(float u, int n) {
    if (n <= 0) return 0;
    const int index = static_cast<int>(std::floor(u * static_cast<float>(n)));
    if (index < 0) return 0;
    return index >= n ? n - 1 : index;
}

}  // namespace util
