#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform {

/// \brief An audio engine without a device: records every call and keeps the state a device would.
///
/// Tests read the call list to see what the game asked for; the host uses it when no sound device
/// can be opened.
class RecordingAudioEngine : public AudioEngine {
public:
    /// One engine call with its arguments; fields that a call does not take keep their defaults.
    struct Call {
        std::string op;
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
        bool flag = false;
        EffectId id = 0;
    };

    using AudioEngine::playEffect;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(EffectId id) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void shutdown() override;

    const std::vector<Call>& calls() const { return calls_; }
    /// The operation names in call order, for compact expectations.
    std::vector<std::string> ops() const;
    void clearCalls() { calls_.clear(); }

    const std::string& musicPath() const { return musicPath_; }
    bool isMusicLoaded() const { return !musicPath_.empty(); }
    bool isMusicPaused() const { return musicPaused_; }
    bool isPreloaded(const std::string& path) const { return preloaded_.count(path) != 0; }
    /// Effects started and not stopped (looping ones, or one-shots until stopped: there is no clock).
    std::size_t activeEffectCount() const { return effects_.size(); }
    bool isEffectPaused(EffectId id) const;
    bool isShutDown() const { return shutDown_; }

private:
    struct Effect {
        std::string path;
        bool paused = false;
    };
    Call& record(const char* op);

    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    EffectId nextId_ = 1;
    std::map<EffectId, Effect> effects_;
    std::set<std::string> preloaded_;
    bool shutDown_ = false;
};

}  // namespace platform
