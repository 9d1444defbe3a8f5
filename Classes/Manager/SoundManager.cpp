/*
 * Turns sound events from the bus into audio engine calls; code holding the manager can call the
 * same methods directly. The first sharedManager() call creates the manager and sets the engine
 * volumes, but events arrive only once initEvent() has registered the keys. Pausing and muting
 * leave the music flag and path untouched, so playBGM() still knows which track was asked for.
 */
#include "Manager/SoundManager.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/SoundEffectParam.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Values.h"

namespace manager {

namespace {

platform::AudioEngine& engine() { return platform::AudioEngine::shared(); }

const platform::String* stringPayload(event::Event* event) {
    return platform::dyncast<platform::String>(event->getObject());
}

}  // namespace

SoundManager* SoundManager::sharedManager() {
    static SoundManager* instance = [] {
        auto* manager = new SoundManager();
        manager->init();
        return manager;
    }();
    return instance;
}

void SoundManager::init() {
    engine().setBackgroundMusicVolume(kBgmVolume);
    engine().setEffectsVolume(kSeVolume);
    currentMusicPath_.clear();
}

void SoundManager::initEvent() {
    auto* bus = event::EventManager::sharedManager();
    bus->addListener("bgm_start", this);
    bus->addListener("bgm_stop", this);
    bus->addListener("se_start", this);
    bus->addListener("se_preload", this);
    bus->addListener("se_unload", this);
    bus->addListener("se_stop_all", this);
}

void SoundManager::onEvent(event::Event* event) {
    if (event->isEqualKey("bgm_start")) {
        if (const auto* path = stringPayload(event)) playBGM(path->str());
    } else if (event->isEqualKey("bgm_stop")) {
        stopBGM();
    } else if (event->isEqualKey("se_start")) {
        // A plain path plays once, a SoundEffectParam brings its own pitch, gain and loop, and a
        // payload of another type is ignored.
        if (const auto* path = stringPayload(event)) {
            playSE(path->str());
        } else if (auto* param = platform::dyncast<SoundEffectParam>(event->getObject())) {
            playSE(param);
        }
    } else if (event->isEqualKey("se_preload")) {
        if (const auto* path = stringPayload(event)) preloadSE(path->str());
    } else if (event->isEqualKey("se_unload")) {
        if (const auto* path = stringPayload(event)) unloadSE(path->str());
    } else if (event->isEqualKey("se_stop_all")) {
        stopSE();
    }
}

void SoundManager::playBGM(const std::string& path) {
    // While "bgm/town.mp3" plays, a request for "town.mp3" returns here, but the reverse order
    // starts playback anew. An empty path occurs in every string, so it never replaces playing
    // music.
    if (musicPlaying_ && currentMusicPath_.find(path) != std::string::npos) return;
    musicPlaying_ = true;
    currentMusicPath_ = path;
    engine().playBackgroundMusic(path, true);
}

void SoundManager::stopBGM() {
    // The path is kept, but the cleared flag lets the same track start again on the next request.
    musicPlaying_ = false;
    engine().stopBackgroundMusic(true);
}

void SoundManager::playSE(const std::string& path) { engine().playEffect(path, false); }

void SoundManager::playSE(SoundEffectParam* param) {
    if (!param) return;
    engine().playEffect(param->getPath(), param->isLoop(), param->getPitch(), 0.0f,
                        param->getGain());
}

void SoundManager::preloadSE(const std::string& path) { engine().preloadEffect(path); }

void SoundManager::unloadSE(const std::string& path) { engine().unloadEffect(path); }

void SoundManager::stopSE() { engine().stopAllEffects(); }

void SoundManager::pauseAll() {
    if (sharedManager()->musicPlaying_) engine().pauseBackgroundMusic();
    engine().pauseAllEffects();
}

void SoundManager::resumeAll() {
    engine().resumeBackgroundMusic();
    engine().resumeAllEffects();
}

void SoundManager::mute(bool flag) {
    // Unmuting returns to the fixed constants, not to whatever volumes were set before.
    engine().setBackgroundMusicVolume(flag ? 0.0f : kBgmVolume);
    engine().setEffectsVolume(flag ? 0.0f : kSeVolume);
}

}  // namespace manager
