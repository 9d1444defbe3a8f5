/*
 * Holds the one engine that callers share and swaps it on request, falling back to a recording
 * engine so that the slot is filled after either call.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/RecordingAudioEngine.h"

namespace platform {

namespace {
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    auto& engine = slot();
    if (!engine) engine = std::make_unique<RecordingAudioEngine>();
    return *engine;
}

// Ownership of the old engine passes to the caller; dropping the result destroys it.
std::unique_ptr<AudioEngine> AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) {
    auto& current = slot();
    std::unique_ptr<AudioEngine> previous = std::move(current);
    current = engine ? std::move(engine) : std::make_unique<RecordingAudioEngine>();
    return previous;
}

float AudioEngine::clampVolume(float volume) {
    // std::clamp would let NaN through, because comparisons with NaN are false.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace platform
