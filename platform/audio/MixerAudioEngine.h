#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"

namespace platform {

/// \brief The audio engine on the SDL mixer: real playback on the desktop.
///
/// `open` fails (null) when no device can be opened; the host then keeps the recording engine.
/// With SDL_AUDIODRIVER=dummy it opens without sound hardware.
class MixerAudioEngine : public AudioEngine {
public:
    static std::unique_ptr<MixerAudioEngine> open();
    ~MixerAudioEngine() override;

    using AudioEngine::playEffect;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override;

    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(EffectId id) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void shutdown() override;

    /// Number of decoded effects held (the originals and their speed-changed copies).
    std::size_t cachedEffectCount() const;

    struct Impl;

private:
    explicit MixerAudioEngine(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
