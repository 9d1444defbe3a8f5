/*
 * Tests the audio layer at three levels. The recording engine makes no sound but tracks state and
 * logs each call, so its tests read both the state and the call list. The shared engine slot is
 * checked for handing ownership in and out, and the resampler for frame counts and interpolated
 * samples. The mixer engine runs for real on a small WAV tone that the fixture writes to a
 * temporary folder, where its cache counts show which sample data is held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/MixerAudioEngine.h"
#include "platform/audio/PcmResample.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/files/FileUtils.h"
#include "TestPaths.h"

using namespace platform;

namespace {

// Writes the lowest byte first, whatever the byte order of the machine. 44100 is 0xAC44, so four
// bytes come out as 44 AC 00 00.
void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A short stereo 16-bit tone, enough for the mixer to decode as an effect or as music.
void writeWav(const std::string& path, int frames) {
    std::ofstream out(path, std::ios::binary);
    // A frame is two channels of two bytes each, so 4410 frames make 17640 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 4;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header. It counts 4 bytes for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header, which is 36, plus the samples.
    writeLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, two channels, 44100 frames a second, the bytes per
    // second, 4 bytes per frame and 16 bits per sample. These must agree with the loop below, or
    // the tone is decoded wrongly.
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);
    writeLe(out, 2, 2);
    writeLe(out, 44100, 4);
    writeLe(out, 44100 * 4, 4);
    writeLe(out, 4, 2);
    writeLe(out, 16, 2);
    out.write("data", 4);
    writeLe(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        // A sawtooth from -15000 up to 14700 that repeats every 100 frames. The cast through
        // int16_t gives negative samples their two's complement bits before they are widened for
        // writeLe.
        const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>((i % 100) * 300 - 15000));
        writeLe(out, s, 2);
        writeLe(out, s, 2);
    }
}

}  // namespace

TEST(RecordingAudioEngine, MusicStateFollowsPlayPauseResumeStop) {
    RecordingAudioEngine e;
    EXPECT_FALSE(e.isBackgroundMusicPlaying());
    e.playBackgroundMusic("alchemy/bgm/common.mp3", true);
    EXPECT_TRUE(e.isBackgroundMusicPlaying());
    e.pauseBackgroundMusic();
    EXPECT_FALSE(e.isBackgroundMusicPlaying());
    EXPECT_TRUE(e.isMusicPaused());
    e.resumeBackgroundMusic();
    EXPECT_TRUE(e.isBackgroundMusicPlaying());
    e.stopBackgroundMusic(false);
    EXPECT_FALSE(e.isBackgroundMusicPlaying());
    // A stop without release still remembers the track. The stop with true is the one that unloads
    // it.
    EXPECT_EQ(e.musicPath(), "alchemy/bgm/common.mp3");
    e.stopBackgroundMusic(true);
    EXPECT_FALSE(e.isMusicLoaded());

    // Resuming while nothing was paused must not start a stopped track.
    e.resumeBackgroundMusic();
    EXPECT_FALSE(e.isBackgroundMusicPlaying());

    // Play, pause, resume, two stops and the last resume make six. The call list also holds the
    // resume that changed nothing.
    ASSERT_EQ(e.calls().size(), 6u);
    EXPECT_TRUE(e.calls()[0].loop);
    // Entries 3 and 4 are the two stops, and flag holds the argument each was given.
    EXPECT_FALSE(e.calls()[3].flag);
    EXPECT_TRUE(e.calls()[4].flag);
}

TEST(RecordingAudioEngine, EffectsGetDistinctIdsAndKeepTheirArguments) {
    RecordingAudioEngine e;
    const auto a = e.playEffect("se/select.mp3");
    const auto b = e.playEffect("se/battle/hit01.mp3", true, 1.5f, -0.5f, 1.1f);
    // Zero is the id for "nothing was started", as the empty path at the end shows, so a real
    // playback must never get it.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    ASSERT_EQ(e.calls().size(), 2u);
    const auto& c = e.calls()[1];
    EXPECT_EQ(c.op, "playEffect");
    EXPECT_EQ(c.path, "se/battle/hit01.mp3");
    EXPECT_TRUE(c.loop);
    EXPECT_FLOAT_EQ(c.pitch, 1.5f);
    EXPECT_FLOAT_EQ(c.pan, -0.5f);
    EXPECT_FLOAT_EQ(c.gain, 1.1f);
    EXPECT_EQ(c.id, b);
    // The first effect was played with the path alone, so its entry shows the default pitch and
    // gain.
    EXPECT_FLOAT_EQ(e.calls()[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(e.calls()[0].gain, 1.0f);
    EXPECT_EQ(e.playEffect(""), 0u);
}

TEST(RecordingAudioEngine, PauseResumeStopAndUnloadActOnTheRightEffects) {
    RecordingAudioEngine e;
    const auto a = e.playEffect("se/a.mp3", true);
    const auto b = e.playEffect("se/b.mp3", true);
    const auto a2 = e.playEffect("se/a.mp3", false);
    e.pauseEffect(a);
    EXPECT_TRUE(e.isEffectPaused(a));
    EXPECT_FALSE(e.isEffectPaused(b));
    e.pauseAllEffects();
    EXPECT_TRUE(e.isEffectPaused(b));
    // Resuming all also resumes "a", which had been paused on its own earlier.
    e.resumeAllEffects();
    EXPECT_FALSE(e.isEffectPaused(a));

    e.preloadEffect("se/a.mp3");
    EXPECT_TRUE(e.isPreloaded("se/a.mp3"));
    // Unloading ends every playback of that path, so both "a" and "a2" go, the looping one and the
    // single one.
    e.unloadEffect("se/a.mp3");
    EXPECT_FALSE(e.isPreloaded("se/a.mp3"));
    EXPECT_EQ(e.activeEffectCount(), 1u);  // only b survives
    e.stopEffect(a2);                      // already gone: harmless
    e.stopEffect(b);
    EXPECT_EQ(e.activeEffectCount(), 0u);
}

TEST(RecordingAudioEngine, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float asked;
        float kept;
    };
    const Case cases[] = {{0.2f, 0.2f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        // A fresh engine for each case keeps the music volume call at index 0 of the list.
        RecordingAudioEngine e;
        e.setBackgroundMusicVolume(c.asked);
        e.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(e.getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(e.getEffectsVolume(), c.kept) << c.asked;
        // The state is clamped but the log is not: asking for 3.0 keeps 1.0 and records 3.0.
        EXPECT_FLOAT_EQ(e.calls()[0].volume, c.asked) << "the call records what was asked";
    }
}

TEST(RecordingAudioEngine, NothingPlaysAfterShutdown) {
    RecordingAudioEngine e;
    e.playBackgroundMusic("m.mp3", true);
    e.playEffect("se.mp3", true);
    e.shutdown();
    EXPECT_TRUE(e.isShutDown());
    EXPECT_FALSE(e.isBackgroundMusicPlaying());
    EXPECT_EQ(e.activeEffectCount(), 0u);
    // After shutdown an effect request returns 0 and a music request is ignored, with no error
    // raised.
    EXPECT_EQ(e.playEffect("se.mp3"), 0u);
    e.playBackgroundMusic("m.mp3", true);
    EXPECT_FALSE(e.isBackgroundMusicPlaying());
}

TEST(AudioEngineShared, DefaultsToRecordingAndIsReplaceable) {
    // Whatever engine was shared before this test is kept here and put back at the end, so later
    // tests do not see the change.
    auto original = AudioEngine::setShared(std::make_unique<RecordingAudioEngine>());
    // A raw pointer kept only for comparing. The unique_ptr on the next line takes ownership.
    auto* mine = new RecordingAudioEngine;
    auto previous = AudioEngine::setShared(std::unique_ptr<AudioEngine>(mine));
    EXPECT_NE(previous.get(), nullptr);
    EXPECT_EQ(&AudioEngine::shared(), mine);
    AudioEngine::shared().playEffect("se/select.mp3");
    EXPECT_EQ(mine->ops(), std::vector<std::string>{"playEffect"});

    // Setting null returns the old engine to the caller, and the next shared() still yields a
    // usable recording engine. "mine" stays valid because "back" owns it.
    auto back = AudioEngine::setShared(nullptr);
    EXPECT_EQ(back.get(), mine);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(&AudioEngine::shared()), nullptr);
    AudioEngine::setShared(std::move(original));
}

TEST(PcmResample, SpeedScalesTheLengthAndInterpolates) {
    // A stereo ramp: left counts up by 100 per frame, right is its negation.
    std::vector<std::int16_t> in;
    for (int i = 0; i < 10; ++i) {
        in.push_back(static_cast<std::int16_t>(i * 100));
        in.push_back(static_cast<std::int16_t>(-i * 100));
    }
    struct Case {
        float speed;
        std::size_t frames;
        std::int16_t secondLeft;
    };
    // The length is 10 / speed rounded down, so 1.5 gives 6 frames. The second output frame is
    // read at input position speed: at 1.5 it lies halfway between 100 and 200, giving 150, and at
    // 0.5 it gives 50.
    const Case cases[] = {{1.0f, 10, 100}, {2.0f, 5, 200}, {0.5f, 20, 50}, {1.5f, 6, 150}};
    for (const auto& c : cases) {
        auto out = PcmResample::changeSpeed(in.data(), 10, 2, c.speed);
        ASSERT_EQ(out.size(), c.frames * 2) << c.speed;
        EXPECT_EQ(out[0], 0) << c.speed;
        // Samples are interleaved, so indexes 2 and 3 are the left and right of the second frame.
        // A mix-up of channels would show as a wrong sign.
        EXPECT_EQ(out[2], c.secondLeft) << c.speed;
        EXPECT_EQ(out[3], -c.secondLeft) << c.speed;
    }
    // A speed that is zero, negative, infinite or not a number returns the input unchanged.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_EQ(PcmResample::changeSpeed(in.data(), 10, 2, bad), in) << bad;
    }
    EXPECT_TRUE(PcmResample::changeSpeed(in.data(), 0, 2, 1.0f).empty());
    EXPECT_TRUE(PcmResample::changeSpeed(in.data(), 10, 0, 1.0f).empty());
}

class MixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. This must come
        // before the engine opens, when SDL reads it.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The search paths belong to the shared FileUtils, so they are saved here and restored in
        // TearDown. Meanwhile "tone.wav" can only be found in the temporary folder.
        savedPaths_ = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir_.str()});
        writeWav(dir_.str() + "/tone.wav", 4410);
        engine_ = MixerAudioEngine::open();
        ASSERT_NE(engine_, nullptr) << "the dummy audio driver must open";
    }
    void TearDown() override { FileUtils::shared().setSearchPaths(savedPaths_); }

    // Members are destroyed in reverse order, so the engine closes before the temporary folder's
    // object goes.
    testsupport::TempDir dir_;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<MixerAudioEngine> engine_;
};

TEST_F(MixerAudioEngineTest, PitchedCopiesAreSharedAndUnloadStopsPlaybacksFirst) {
    engine_->preloadEffect("tone.wav");
    EXPECT_EQ(engine_->cachedEffectCount(), 1u);
    const auto a = engine_->playEffect("tone.wav", true, 1.5f, 0.3f, 1.1f);
    const auto b = engine_->playEffect("tone.wav", true, 1.5f, -1.0f, 0.5f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // The copy depends on the pitch alone. Pan and gain differ between the two playbacks, yet the
    // count is 2: the original and one copy at 1.5.
    EXPECT_EQ(engine_->cachedEffectCount(), 2u) << "one speed-changed copy for both playbacks";
    engine_->playEffect("tone.wav", true);
    EXPECT_EQ(engine_->cachedEffectCount(), 2u) << "pitch 1 plays the original";

    // Freeing data that a looping channel still reads would be a use-after-free (ASan run).
    engine_->unloadEffect("tone.wav");
    EXPECT_EQ(engine_->cachedEffectCount(), 0u);
    // The unload has already stopped this playback, so stopping its old id must do nothing.
    engine_->stopEffect(a);
    EXPECT_NE(engine_->playEffect("tone.wav"), 0u) << "loads again after an unload";
}

TEST_F(MixerAudioEngineTest, MissingFilesPlayNothing) {
    EXPECT_EQ(engine_->playEffect("se/none.mp3"), 0u);
    // A failed load must not leave an empty entry in the cache.
    engine_->preloadEffect("se/none.mp3");
    EXPECT_EQ(engine_->cachedEffectCount(), 0u);
    engine_->playBackgroundMusic("bgm/none.mp3", true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioEngineTest, MusicPausesResumesAndStops) {
    engine_->setBackgroundMusicVolume(0.2f);
    engine_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->pauseBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    // Releases the music data too, so the next play has to load the file again. The volume set at
    // the start must outlast all this.
    engine_->stopBackgroundMusic(true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying()) << "plays again after its data was released";
    EXPECT_FLOAT_EQ(engine_->getBackgroundMusicVolume(), 0.2f);
}

TEST_F(MixerAudioEngineTest, ShutdownStopsEverythingAndLaterCallsAreIgnored) {
    engine_->playBackgroundMusic("tone.wav", true);
    engine_->playEffect("tone.wav", true, 0.6f, 0.0f, 1.0f);
    engine_->shutdown();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(engine_->cachedEffectCount(), 0u);
    EXPECT_EQ(engine_->playEffect("tone.wav"), 0u);
    // Calling shutdown again, or stopping effects after it, must be harmless.
    engine_->shutdown();
    engine_->stopAllEffects();
}
