/*
 * Fills in SDL events by hand and pushes them onto SDL's queue, where they wait until the program
 * next reads its events. Each event starts zeroed, so a field that is not set here reads as 0.
 */
#include "SyntheticInput.h"

namespace desktoptest {

void SyntheticInput::button(bool down, int x, int y) const {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void SyntheticInput::drag(int x, int y) const {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    // Motion events carry a mask of held buttons, whereas a button event names its one button by
    // number.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void SyntheticInput::key(SDL_Keycode sym, bool repeat) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void SyntheticInput::window(Uint8 event) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace desktoptest
