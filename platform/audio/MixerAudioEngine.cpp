/*
 * Plays music and effects through SDL_mixer, with the mixer state held in Impl. An effect request
 * loads or reuses a decoded chunk, swaps it for a speed-changed copy if the pitch asks for one,
 * starts it on a free channel, then sets volume and panning and hands out an id. Two tables
 * indexed by mixer channel link those ids and gains to the channels. Chunks stay cached until
 * unloaded or shut down, and channels must stop reading a chunk before it is freed.
 */
#include "platform/audio/MixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/audio/PcmResample.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace platform {

namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Maps 0..1 to the mixer's integer range of 0..128, so 0.5 becomes 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(static_cast<double>(volume) * MIX_MAX_VOLUME));
}

// Speed-changed copies are shared per hundredth of pitch, so a battle's random pitches do not
// pile up one copy per playback.
int pitchKey(float pitch) { return static_cast<int>(std::lround(static_cast<double>(pitch) * 100.0)); }
}  // namespace

struct MixerAudioEngine::Impl {
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        // Backing samples of a speed-changed copy; it stays empty for originals, whose samples
        // belong to the chunk. It must outlive the chunk, which only points into it.
        std::vector<std::int16_t> pcm;
    };

    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;

    Mix_Music* music = nullptr;
    std::string musicPath;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    std::map<std::string, Sound> originals;
    std::map<std::pair<std::string, int>, Sound> variants;
    // Paths already warned about, shared by music and effects, so a missing file requested
    // repeatedly logs once.
    std::set<std::string> reportedMissing;

    // Id last started on each channel, 0 for none. A one-shot that ends by itself leaves its id
    // here until the channel is reused or cleared.
    std::vector<EffectId> channelOwner;
    // Gain of each channel's latest playback, kept so that a later change of the effects volume
    // can be combined with it again.
    std::vector<float> channelGain;
    EffectId nextId = 1;

    Mix_Chunk* load(const std::string& path) {
        if (auto it = originals.find(path); it != originals.end()) return it->second.chunk;
        const std::string full = FileUtils::shared().fullPathForFilename(path);
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            if (reportedMissing.insert(path).second)
                PLATFORM_LOG_WARN("audio: cannot load effect %s (%s)", path.c_str(), Mix_GetError());
            // Failures are not cached, so the next request tries the file again.
            return nullptr;
        }
        originals[path].chunk = chunk;
        return chunk;
    }

    Mix_Chunk* variant(const std::string& path, Mix_Chunk* original, float pitch) {
        // The resampler reads native-endian 16-bit samples; with any other device format the
        // effect plays at its recorded speed.
        if (format != AUDIO_S16SYS || channels <= 0) return original;
        const int key = pitchKey(pitch);
        // Pitches that round to 1.00 need no copy: 1.004 gives key 100. One such as 0.004 gives
        // key 0, which is no usable speed, so the original plays too.
        if (key == 100 || key <= 0) return original;
        auto id = std::make_pair(path, key);
        if (auto it = variants.find(id); it != variants.end()) return it->second.chunk;
        // Converts bytes to frames: in stereo a frame takes 4 bytes, so 176400 bytes are 44100
        // frames.
        const std::size_t frames = original->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
        Sound sound;
        // Uses the rounded key rather than the exact pitch, so the cached copy is the same
        // whichever pitch created it: 1.234 and 1.23 both play at 1.23.
        sound.pcm = PcmResample::changeSpeed(reinterpret_cast<const std::int16_t*>(original->abuf), frames,
                                             channels, static_cast<float>(key) / 100.0f);
        if (sound.pcm.empty()) return original;
        // The mixer does not copy this buffer; the chunk points straight at the vector's samples.
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.pcm.data()),
                                        static_cast<Uint32>(sound.pcm.size() * sizeof(std::int16_t)));
        if (!sound.chunk) return original;
        Mix_Chunk* chunk = sound.chunk;
        // Moving the vector into the map hands over its heap buffer unchanged, so the chunk's
        // pointer stays valid. Copying the Sound instead would leave it pointing at freed memory.
        variants.emplace(std::move(id), std::move(sound));
        return chunk;
    }

    int channelOf(EffectId id) const {
        // Channels without an owner hold 0, so searching for 0 would match one of them.
        if (id == 0) return -1;
        for (std::size_t c = 0; c < channelOwner.size(); ++c)
            if (channelOwner[c] == id) return static_cast<int>(c);
        return -1;
    }

    int play(Mix_Chunk* chunk, bool loop) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // A negative result here normally means that no channel is free. The pool then doubles, 32
        // to 64, 128 and at last 256, and the play is retried once; at 256 the effect is dropped
        // and playEffect returns 0.
        if (channel < 0 && static_cast<int>(channelOwner.size()) < kMaxChannels) {
            const int grown = Mix_AllocateChannels(static_cast<int>(channelOwner.size()) * 2);
            // Both tables grow with the mixer's pool, because callers index them directly by the
            // channel number returned.
            channelOwner.resize(static_cast<std::size_t>(grown), 0);
            channelGain.resize(static_cast<std::size_t>(grown), 1.0f);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        return channel;
    }

    // A chunk must not be freed while a channel still reads it.
    void haltChannelsUsing(const Mix_Chunk* chunk) {
        for (std::size_t c = 0; c < channelOwner.size(); ++c) {
            const int channel = static_cast<int>(c);
            if (Mix_GetChunk(channel) == chunk) {
                Mix_HaltChannel(channel);
                channelOwner[c] = 0;
            }
        }
    }

    // For a speed-changed copy the samples are released only when the caller erases the entry,
    // after the channels have been halted.
    void freeSound(Sound& sound) {
        haltChannelsUsing(sound.chunk);
        Mix_FreeChunk(sound.chunk);
        sound.chunk = nullptr;
    }

    void unload(const std::string& path) {
        // Speed-changed copies are keyed by path and pitch, so the whole map is scanned to find
        // those made from this path.
        for (auto it = variants.begin(); it != variants.end();) {
            if (it->first.first == path) {
                freeSound(it->second);
                it = variants.erase(it);
            } else {
                ++it;
            }
        }
        if (auto it = originals.find(path); it != originals.end()) {
            freeSound(it->second);
            originals.erase(it);
        }
    }

    void releaseMusic() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
        // Clearing the path along with the track keeps the two in step for the reuse test in
        // playBackgroundMusic.
        musicPath.clear();
    }
};

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PLATFORM_LOG_WARN("audio: no audio subsystem (%s)", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        PLATFORM_LOG_WARN("audio: cannot open the audio device (%s)", Mix_GetError());
        // Undoes the steps taken so far in reverse order, so a failed open leaves no audio
        // subsystem reference behind.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->open = true;
    // Stores the format the mixer reports, which variant checks and uses to count frames.
    Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
    const int n = Mix_AllocateChannels(kInitialChannels);
    impl->channelOwner.assign(static_cast<std::size_t>(n), 0);
    impl->channelGain.assign(static_cast<std::size_t>(n), 1.0f);
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine(std::move(impl)));
}

MixerAudioEngine::MixerAudioEngine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MixerAudioEngine::~MixerAudioEngine() { shutdown(); }

void MixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!impl_->open) return;
    // The same path restarts the track already loaded; another path replaces it. The old track is
    // released before the new one loads, so a failed load leaves silence rather than the previous
    // music.
    if (!impl_->music || impl_->musicPath != path) {
        impl_->releaseMusic();
        const std::string full = FileUtils::shared().fullPathForFilename(path);
        impl_->music = Mix_LoadMUS(full.c_str());
        if (!impl_->music) {
            if (impl_->reportedMissing.insert(path).second)
                PLATFORM_LOG_WARN("audio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
            return;
        }
        impl_->musicPath = path;
    }
    Mix_VolumeMusic(mixerVolume(impl_->musicVolume));
    // The mixer counts plays, not repeats: 1 plays the track once.
    Mix_PlayMusic(impl_->music, loop ? -1 : 1);
}

void MixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!impl_->open) return;
    Mix_HaltMusic();
    if (releaseData) impl_->releaseMusic();
}

void MixerAudioEngine::pauseBackgroundMusic() {
    if (impl_->open) Mix_PauseMusic();
}

void MixerAudioEngine::resumeBackgroundMusic() {
    if (impl_->open) Mix_ResumeMusic();
}

bool MixerAudioEngine::isBackgroundMusicPlaying() const {
    // The mixer still counts paused music as playing, hence the second test.
    return impl_->open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored even when the device is closed, so the getter agrees with the last value set.
    impl_->musicVolume = clampVolume(volume);
    if (impl_->open) Mix_VolumeMusic(mixerVolume(impl_->musicVolume));
}

float MixerAudioEngine::getBackgroundMusicVolume() const { return impl_->musicVolume; }

AudioEngine::EffectId MixerAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                                   float gain) {
    if (!impl_->open || path.empty()) return 0;
    Mix_Chunk* chunk = impl_->load(path);
    if (!chunk) return 0;
    // A NaN, infinite, zero or negative pitch plays the effect as recorded.
    if (std::isfinite(pitch) && pitch > 0.0f) chunk = impl_->variant(path, chunk, pitch);
    const int channel = impl_->play(chunk, loop);
    if (channel < 0) return 0;

    const float g = std::isfinite(gain) && gain > 0.0f ? gain : 0.0f;
    const auto c = static_cast<std::size_t>(channel);
    impl_->channelGain[c] = g;
    // The product is clamped, not the gain alone, so a gain above 1 can lift a quiet effects
    // volume: 0.25 with gain 2 plays at 0.5, or 64 of 128.
    Mix_Volume(channel, mixerVolume(clampVolume(impl_->effectsVolume * g)));
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Panning only attenuates the far side: pan 0.5 gives left 128 and right 255, pan -1 gives 255
    // and 0, and the centre leaves both at 255.
    const auto left = static_cast<Uint8>(std::lround(255.0 * (p > 0.0f ? 1.0 - p : 1.0)));
    const auto right = static_cast<Uint8>(std::lround(255.0 * (p < 0.0f ? 1.0 + p : 1.0)));
    Mix_SetPanning(channel, left, right);

    const EffectId id = impl_->nextId++;
    // When the counter wraps around, 0 is skipped because it means that nothing was played.
    if (impl_->nextId == 0) impl_->nextId = 1;
    impl_->channelOwner[c] = id;
    return id;
}

void MixerAudioEngine::stopEffect(EffectId id) {
    const int channel = impl_->channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Forgetting the id makes later calls with it find no channel.
    impl_->channelOwner[static_cast<std::size_t>(channel)] = 0;
}

void MixerAudioEngine::pauseEffect(EffectId id) {
    if (const int channel = impl_->channelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerAudioEngine::resumeEffect(EffectId id) {
    if (const int channel = impl_->channelOf(id); channel >= 0) Mix_Resume(channel);
}

void MixerAudioEngine::preloadEffect(const std::string& path) {
    if (impl_->open && !path.empty()) impl_->load(path);
}

void MixerAudioEngine::unloadEffect(const std::string& path) {
    if (impl_->open) impl_->unload(path);
}

void MixerAudioEngine::setEffectsVolume(float volume) {
    impl_->effectsVolume = clampVolume(volume);
    if (!impl_->open) return;
    // Idle channels are set as well, which does no harm since playEffect sets the volume again
    // when it reuses one.
    for (std::size_t c = 0; c < impl_->channelGain.size(); ++c)
        Mix_Volume(static_cast<int>(c), mixerVolume(clampVolume(impl_->effectsVolume * impl_->channelGain[c])));
}

float MixerAudioEngine::getEffectsVolume() const { return impl_->effectsVolume; }

void MixerAudioEngine::stopAllEffects() {
    if (!impl_->open) return;
    // Channel -1 addresses all channels at once, as in the pause and resume calls below.
    Mix_HaltChannel(-1);
    std::fill(impl_->channelOwner.begin(), impl_->channelOwner.end(), 0);
}

void MixerAudioEngine::pauseAllEffects() {
    if (impl_->open) Mix_Pause(-1);
}

void MixerAudioEngine::resumeAllEffects() {
    if (impl_->open) Mix_Resume(-1);
}

std::size_t MixerAudioEngine::cachedEffectCount() const {
    // One effect played at its own speed and at two other pitches counts as 3.
    return impl_->originals.size() + impl_->variants.size();
}

void MixerAudioEngine::shutdown() {
    if (!impl_ || !impl_->open) return;
    // Playback stops first, then chunks are freed, then the maps drop the sample buffers, and the
    // device closes last. Clearing open at the end turns a second call, such as the destructor's
    // after an explicit shutdown, into a no-op.
    Mix_HaltChannel(-1);
    impl_->releaseMusic();
    for (auto& [key, sound] : impl_->variants) Mix_FreeChunk(sound.chunk);
    for (auto& [key, sound] : impl_->originals) Mix_FreeChunk(sound.chunk);
    impl_->variants.clear();
    impl_->originals.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->open = false;
}

}  // namespace platform
