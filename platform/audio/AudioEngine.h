#pragma once

#include <memory>
#include <string>

namespace platform {

/// \brief The sound device as the game sees it: one background music track and any number of effects.
///
/// Paths are asset names resolved through the file utilities' search paths. Nothing is reported
/// back: a missing file or a failed decode plays nothing (an effect then returns id 0).
/// Volumes run from 0 to 1; values outside are clamped.
class AudioEngine {
public:
    using EffectId = unsigned;

    virtual ~AudioEngine() = default;

    /// The engine every caller uses. Until the host installs a device engine it is a
    /// `RecordingAudioEngine`, so headless runs and tests never need a sound device.
    static AudioEngine& shared();
    /// Installs `engine` as the shared one (null installs a fresh recording engine) and returns the
    /// previous one so a test can put it back.
    static std::unique_ptr<AudioEngine> setShared(std::unique_ptr<AudioEngine> engine);

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// With `releaseData` the decoded track is dropped too, so the next play loads it again.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a track plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    EffectId playEffect(const std::string& path, bool loop = false) {
        return playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    }
    /// `pitch` is a playback speed factor (1 = as recorded), `pan` runs from -1 (left) to 1 (right),
    /// `gain` scales the effects volume for this playback only.
    virtual EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void pauseEffect(EffectId id) = 0;
    virtual void resumeEffect(EffectId id) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    /// Stops the playbacks of `path` first, then drops its data.
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;

    /// Stops everything and frees the device; later calls are ignored.
    virtual void shutdown() = 0;

protected:
    static float clampVolume(float volume);
};

}  // namespace platform
