#pragma once

namespace util {

/// \brief The game's one source of chance: the C library's 48-bit generator, never seeded, so a
/// run's draws follow from the order in which the game makes them.
///
/// Only the game thread draws, and only at the game's draw sites; nothing else may touch the
/// generator's state.
class Random {
public:
    /// u = (float)lrand48() × 2^-31 in single precision: in [0, 1], and exactly 1.0 for the largest
    /// draws, because the float rounding of values near 2^31 reaches 2^31.
    static float drawUnit();
    /// floor(u × n) as an index into n entries, kept inside 0 … n − 1: u = 1.0 would give n.
    static int indexOf(float u, int n);
};

}  // namespace util
