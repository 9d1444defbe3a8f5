#pragma once

#include <string>

#include "Event/IEventListener.h"
#include "platform/base/Ref.h"

namespace manager {

class SoundEffectParam;

/// \brief The one listener for the sound keys of the bus: one looping music track and effects.
///
/// It keeps what the audio engine does not: which track was asked for last and whether music
/// should be playing.
class SoundManager : public platform::Ref, public event::IEventListener {
public:
    static constexpr float kBgmVolume = 0.2f;
    static constexpr float kSeVolume = 0.3f;

    static SoundManager* sharedManager();

    void init();
    /// Registers the sound keys; the registrations last for the whole process.
    void initEvent();

    platform::Ref* ccObject() override { return this; }
    void onEvent(event::Event* event) override;

    /// Keeps the current track going when `path` occurs anywhere inside it, so screens that
    /// share a track can all ask for it on entry without restarting it.
    void playBGM(const std::string& path);
    void stopBGM();
    void playSE(const std::string& path);
    void playSE(SoundEffectParam* param);
    void preloadSE(const std::string& path);
    void unloadSE(const std::string& path);
    void stopSE();
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }
    const std::string& getCurrentMusicPath() const { return currentMusicPath_; }

    /// The application goes to the background / comes back.
    static void pauseAll();
    static void resumeAll();

    /// Silences both volumes without stopping anything, or restores them.
    void mute(bool flag);

private:
    SoundManager() = default;

    bool musicPlaying_ = false;
    std::string currentMusicPath_;
};

}  // namespace manager
