/*
 * Checks how the sound manager turns bus events and direct calls into audio engine calls. The
 * fixture swaps the shared engine for one that records calls, so nothing is heard and a test can
 * compare operation names, paths and arguments. The usual cycle is to clear the record, post an
 * event and read the record back. The sound manager is a singleton whose music state outlives a
 * test, so the fixture stops the music and initialises it again each time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/SoundEffectParam.h"
#include "Manager/SoundManager.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Values.h"

namespace {

using manager::SoundEffectParam;
using manager::SoundManager;
using Ops = std::vector<std::string>;

/// Puts a recording engine under the sound manager and gives it a clean music state.
class SoundManagerTest : public ::testing::Test {
protected:
    // The new engine must be installed before the manager is touched, so that the calls made here
    // go to the recorder. They are cleared at the end, and a test starts with an empty record.
    void SetUp() override {
        auto recording = std::make_unique<platform::RecordingAudioEngine>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
        engine = recording.get();
        previous_ = platform::AudioEngine::setShared(std::move(recording));
        sound()->stopBGM();
        sound()->init();
        sound()->initEvent();
        engine->clearCalls();
    }
    // The listener goes first, so no late event reaches the manager. Putting the previous engine
    // back drops the recorder, so the engine pointer must not be used after this.
    void TearDown() override {
        event::EventManager::sharedManager()->removeListener(sound());
        platform::AutoreleasePool::shared().drain();
        platform::AudioEngine::setShared(std::move(previous_));
    }
    static SoundManager* sound() { return SoundManager::sharedManager(); }
    // Without a payload the event carries null, which the handlers must tolerate.
    static void post(const char* key, platform::Ref* payload = nullptr) {
        event::EventManager::sharedManager()->sendEvent(event::Event::make(key, payload));
    }
    static void post(const char* key, const std::string& path) {
        event::EventManager::sharedManager()->sendEvent(event::Event::make(key, path));
    }

    // Not owned: the recorder belongs to the shared engine slot from SetUp until TearDown.
    platform::RecordingAudioEngine* engine = nullptr;

private:
    std::unique_ptr<platform::AudioEngine> previous_;
};

TEST_F(SoundManagerTest, DispatchByKeyAndPayload) {
    const std::string se = "kivoResources/alchemy/se/select.mp3";
    // The event is posted through a stored function because payloads differ in type and are
    // autoreleased; each is created only when its case runs.
    struct Case {
        const char* name;
        std::function<void()> post;
        Ops ops;
    };
    // Empty ops mean that the event must be ignored: a missing payload, one of the wrong type, or
    // a key that merely begins like a known one ("bgm_starts"). A SoundEffectParam is accepted by
    // se_start but not by se_unload, which takes only a path.
    const std::vector<Case> cases = {
        {"bgm_start with a path", [] { post("bgm_start", std::string("alchemy/bgm/field.mp3")); },
         {"playBackgroundMusic"}},
        {"bgm_start without payload", [] { post("bgm_start"); }, {}},
        {"bgm_start with an integer", [] { post("bgm_start", platform::Integer::create(3)); }, {}},
        {"bgm_stop", [] { post("bgm_stop"); }, {"stopBackgroundMusic"}},
        {"se_start with a path", [&] { post("se_start", se); }, {"playEffect"}},
        {"se_start with a parameter", [&] { post("se_start", SoundEffectParam::create(se, 0.8f, 1.1f)); },
         {"playEffect"}},
        {"se_start without payload", [] { post("se_start"); }, {}},
        {"se_start with an integer", [] { post("se_start", platform::Integer::create(1)); }, {}},
        {"se_preload with a path", [&] { post("se_preload", se); }, {"preloadEffect"}},
        {"se_preload without payload", [] { post("se_preload"); }, {}},
        {"se_unload with a path", [&] { post("se_unload", se); }, {"unloadEffect"}},
        {"se_unload with a parameter", [&] { post("se_unload", SoundEffectParam::create(se, 1.0f)); }, {}},
        {"se_stop_all", [] { post("se_stop_all"); }, {"stopAllEffects"}},
        {"unrelated key", [] { post("bgm_starts", std::string("x")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->clearCalls();
        c.post();
        // Compares the complete list, so an additional engine call fails the case as well as a
        // missing one.
        EXPECT_EQ(engine->ops(), c.ops);
    }
}

TEST_F(SoundManagerTest, EffectArguments) {
    const std::string path = "kivoResources/alchemy/se/battle/hit01.mp3";
    struct Case {
        std::function<platform::Ref*()> payload;
        bool loop;
        float pitch;
        float gain;
    };
    // The arguments after the path are pitch and gain, and each is 1.0 when left out. Giving a
    // fourth argument turns looping on, and its value makes no difference here: 1.0 and 0.25 both
    // give loop = true with the same pitch and gain.
    const std::vector<Case> cases = {
        {[&] { return platform::String::create(path); }, false, 1.0f, 1.0f},
        {[&] { return SoundEffectParam::create(path, 0.8f, 1.1f); }, false, 0.8f, 1.1f},
        {[&] { return SoundEffectParam::create(path, 1.5f); }, false, 1.5f, 1.0f},
        {[&] { return SoundEffectParam::create(path, 1.0f, 0.5f, 1.0f); }, true, 1.0f, 0.5f},
        {[&] { return SoundEffectParam::create(path, 1.0f, 0.5f, 0.25f); }, true, 1.0f, 0.5f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine->clearCalls();
        post("se_start", cases[i].payload());
        ASSERT_EQ(engine->calls().size(), 1u);
        const auto& call = engine->calls()[0];
        EXPECT_EQ(call.op, "playEffect");
        EXPECT_EQ(call.path, path);
        EXPECT_EQ(call.loop, cases[i].loop);
        EXPECT_FLOAT_EQ(call.pitch, cases[i].pitch);
        EXPECT_FLOAT_EQ(call.gain, cases[i].gain);
    }
}

TEST_F(SoundManagerTest, PlayBgmKeepsAMatchingTrackGoing) {
    struct Step {
        const char* key;
        const char* path;
        bool startsTrack;
    };
    // The steps build on each other, so their order matters. While music plays, a request is
    // ignored if its path is contained in the current one: "bgm/common.mp3" lies within
    // "alchemy/bgm/common.mp3". The test works in one direction only, so "field.mp3.x" is not
    // contained in "field.mp3" and starts a new track.
    const std::vector<Step> steps = {
        {"bgm_start", "alchemy/bgm/common.mp3", true},
        {"bgm_start", "alchemy/bgm/common.mp3", false},  // every screen asks again on entry
        {"bgm_start", "bgm/common.mp3", false},          // a part of the current path
        {"bgm_start", "alchemy/bgm/field.mp3", true},
        {"bgm_start", "alchemy/bgm/field.mp3.x", true},  // longer than the current path
        {"bgm_stop", nullptr, false},
        {"bgm_start", "alchemy/bgm/field.mp3.x", true},  // stopped music starts again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + (s.path ? s.path : ""));
        engine->clearCalls();
        if (s.path) {
            post(s.key, std::string(s.path));
        } else {
            post(s.key);
        }
        // A start must be the first call recorded for the step; an ignored request may leave the
        // record empty, hence the check before indexing.
        const bool started = !engine->calls().empty() && engine->calls()[0].op == "playBackgroundMusic";
        EXPECT_EQ(started, s.startsTrack);
        if (started) {
            EXPECT_EQ(engine->calls()[0].path, s.path);
            EXPECT_TRUE(engine->calls()[0].loop);
            EXPECT_EQ(sound()->getCurrentMusicPath(), s.path);
        }
    }
    // The last step started a track again, so music is playing here.
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    post("bgm_stop");
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(sound()->getCurrentMusicPath(), "alchemy/bgm/field.mp3.x") << "stopping keeps the path";
    ASSERT_FALSE(engine->calls().empty());
    // The flag of the last recorded call is the release argument of the stop.
    EXPECT_TRUE(engine->calls().back().flag) << "stopping releases the track's data";
}

TEST_F(SoundManagerTest, BackgroundAndForeground) {
    SoundManager::pauseAll();
    EXPECT_EQ(engine->ops(), (Ops{"pauseAllEffects"})) << "no music was started";
    engine->clearCalls();
    SoundManager::resumeAll();
    // Resuming is not symmetrical with pausing: the music call is made even though no track was
    // started.
    EXPECT_EQ(engine->ops(), (Ops{"resumeBackgroundMusic", "resumeAllEffects"}));

    sound()->playBGM("alchemy/bgm/city_1.mp3");
    engine->clearCalls();
    SoundManager::pauseAll();
    EXPECT_EQ(engine->ops(), (Ops{"pauseBackgroundMusic", "pauseAllEffects"}));
    EXPECT_TRUE(engine->isMusicPaused());
    // The manager goes on reporting the music as playing while the engine has it paused, so this
    // answer cannot be used to detect a pause.
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying()) << "a pause is not a stop";
    SoundManager::resumeAll();
    EXPECT_FALSE(engine->isMusicPaused());
}

TEST_F(SoundManagerTest, VolumesAndMute) {
    // SetUp leaves the manager at its standard volumes, 0.2 for music and 0.3 for effects.
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), 0.3f);
    sound()->playBGM("alchemy/bgm/common.mp3");
    engine->clearCalls();
    sound()->mute(true);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), 0.0f);
    EXPECT_EQ(engine->ops(), (Ops{"setBackgroundMusicVolume", "setEffectsVolume"})) << "muting stops nothing";
    // Changes the engine behind the manager's back. Unmuting must return to the fixed 0.2, not to
    // this 0.9 or to a value remembered from before.
    engine->setBackgroundMusicVolume(0.9f);
    sound()->mute(false);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), 0.3f);
}

TEST_F(SoundManagerTest, RegistersEachKeyOnce) {
    // SetUp has already registered the keys, so this is the second registration. If it added
    // another listener, a single event would be handled twice.
    sound()->initEvent();
    auto* bus = event::EventManager::sharedManager();
    for (const char* key : {"bgm_start", "bgm_stop", "se_start", "se_preload", "se_unload", "se_stop_all"}) {
        EXPECT_EQ(bus->listenerCount(key), 1u) << key;
    }
}

}  // namespace
