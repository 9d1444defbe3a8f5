/*
 * Turns transition progress into the opacity of a cover colour, full at the midpoint where the
 * shown scene changes.
 */
#include "platform/scene/TransitionFade.h"

#include <cmath>
#include <cstdio>

namespace platform {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) return nullptr;
    auto* t = new TransitionFade(duration, scene, color);
    t->autorelease();
    return t;
}

std::string TransitionFade::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "fade=%u progress=%.3f", unsigned(fadeOpacity_), static_cast<double>(getProgress()));
    return buf;
}

void TransitionFade::updateProgress(float progress) {
    // Progress 0.25 gives cover 0.5 and opacity 128, as 127.5 rounds up; 0.5 takes the second
    // branch and gives 255.
    const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    fadeOpacity_ = static_cast<std::uint8_t>(std::lround(255 * cover));
}

}  // namespace platform
