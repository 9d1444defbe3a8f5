#pragma once

#include <SDL.h>

namespace desktoptest {

/// \brief Window events as the X server would deliver them, pushed onto SDL's queue for the
/// window with `windowId`.
struct SyntheticInput {
    Uint32 windowId;

    /// A left-button press (`down`) or release at window pixel (x, y) from the top-left corner.
    void button(bool down, int x, int y) const;
    /// A move with the left button held.
    void drag(int x, int y) const;
    void key(SDL_Keycode sym, bool repeat = false) const;
    void window(Uint8 event) const;
};

}  // namespace desktoptest
