/*
 * Stands in for a sound device by logging requests and updating plain state fields. Control calls
 * append a log entry first and change state afterwards, so requests made after shutdown still
 * appear in the log, although they start nothing. Queries only read the state and leave no entry.
 * Since no time passes here, effects stay active until they are stopped, unloaded or shut down.
 */
#include "platform/audio/RecordingAudioEngine.h"

namespace platform {

RecordingAudioEngine::Call& RecordingAudioEngine::record(const char* op) {
    Call call;
    call.op = op;
    calls_.push_back(std::move(call));
    // The reference points into the vector, so callers must fill in the entry before anything else
    // is recorded or the log is cleared.
    return calls_.back();
}

std::vector<std::string> RecordingAudioEngine::ops() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.op);
    return out;
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Call& c = record("playBackgroundMusic");
    c.path = path;
    c.loop = loop;
    if (shutDown_) return;
    musicPath_ = path;
    // An empty path counts as no music, so it ends whatever was playing.
    musicPlaying_ = !path.empty();
    musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").flag = releaseData;
    if (shutDown_) return;
    musicPlaying_ = false;
    musicPaused_ = false;
    // Without releaseData the path stays, and isMusicLoaded remains true for a stopped track.
    if (releaseData) musicPath_.clear();
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (shutDown_) return;
    // Pausing with nothing playing has no effect on the state, so isMusicPaused cannot be true for
    // stopped music.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (shutDown_) return;
    musicPaused_ = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // The log keeps the raw argument while the state keeps the clamped one: 1.5 is logged as 1.5
    // and read back as 1.
    record("setBackgroundMusicVolume").volume = volume;
    if (shutDown_) return;
    musicVolume_ = clampVolume(volume);
}

AudioEngine::EffectId RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch,
                                                       float pan, float gain) {
    Call& c = record("playEffect");
    c.path = path;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // A refused effect keeps id 0 in its log entry, matching the returned value.
    if (shutDown_ || path.empty()) return 0;
    EffectId id = nextId_++;
    c.id = id;
    effects_[id] = Effect{path, false};
    return id;
}

void RecordingAudioEngine::stopEffect(EffectId id) {
    record("stopEffect").id = id;
    // Erasing an unknown id does nothing. No shutdown test is needed, as shutdown empties the map
    // and playEffect adds nothing afterwards.
    effects_.erase(id);
}

void RecordingAudioEngine::pauseEffect(EffectId id) {
    record("pauseEffect").id = id;
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = true;
}

void RecordingAudioEngine::resumeEffect(EffectId id) {
    record("resumeEffect").id = id;
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = false;
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect").path = path;
    if (shutDown_) return;
    preloaded_.insert(path);
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect").path = path;
    preloaded_.erase(path);
    for (auto it = effects_.begin(); it != effects_.end();) {
        // Map erase returns the next valid iterator, which lets the loop remove entries while
        // walking.
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
    if (shutDown_) return;
    effectsVolume_ = clampVolume(volume);
}

void RecordingAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    effects_.clear();
}

void RecordingAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, e] : effects_) e.paused = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, e] : effects_) e.paused = false;
}

bool RecordingAudioEngine::isEffectPaused(EffectId id) const {
    auto it = effects_.find(id);
    // Unknown or stopped ids report false.
    return it != effects_.end() && it->second.paused;
}

void RecordingAudioEngine::shutdown() {
    record("shutdown");
    // Nothing resets this flag, so an engine stays shut down for the rest of its life; its log and
    // volumes survive.
    shutDown_ = true;
    musicPlaying_ = false;
    musicPaused_ = false;
    musicPath_.clear();
    effects_.clear();
    preloaded_.clear();
}

}  // namespace platform
