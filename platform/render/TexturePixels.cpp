/*
 * Owns a decoded surface and stamps it with a serial from one shared atomic counter, so concurrent
 * constructions get different numbers.
 */
#include "platform/render/TexturePixels.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<std::uint64_t> gNextSerial{1};
}

TexturePixels::TexturePixels(SDL_Surface* surface, bool placeholder)
    : surface_(surface), serial_(gNextSerial++), placeholder_(placeholder) {}

TexturePixels::~TexturePixels() {
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace platform
