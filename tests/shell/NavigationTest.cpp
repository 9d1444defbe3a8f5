/*
 * Drives screen changes frame by frame through the real Director and event bus, with small probe
 * scenes standing where the game's screens would be. A test posts a scene-change event, the
 * running probe passes it to SceneChanger, and the following steps show the loading screen and
 * then the target that SceneFactory creates. Probes write what happens to them into the fixture's
 * journal, and error log lines are collected beside it. Director, factory, event bus and log sink
 * are process-wide, so the fixture sets them up before a test and resets them after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Event/IEventListener.h"
#include "GameInitializer.h"
#include "Layer/SelectIndexObject.h"
#include "Model/GlobalEntity.h"
#include "Scene/BaseScene.h"
#include "Scene/InitializeScene.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneChanger.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/TransitionScene.h"

namespace {

using platform::Director;

/// A small main screen: it carries the scene-change handling the global menu gives real screens,
/// and writes what happens to it into a shared journal.
class ProbeScene : public scene::BaseScene, public event::IEventListener {
public:
    // The scene is handed to the autorelease pool, so a caller that needs it longer must retain it
    // or give it to an owner such as the Director. The journal is kept as a raw pointer and must
    // outlive the scene.
    static ProbeScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new ProbeScene(name, journal);
        scene->autorelease();
        return scene;
    }
    const char* getKindName() const override { return "ProbeScene"; }
    const std::string& name() const { return name_; }
    int serial() const { return serial_; }

    platform::Ref* ccObject() override { return this; }
    // SceneChanger gets the first look and returns true for an event it has dealt with. Only what
    // it declines reaches the journal, so scene changes leave no "heard" entry.
    void onEvent(event::Event* e) override {
        if (scene::SceneChanger::handleSceneChangeEvent(e)) return;
        journal_->push_back(name_ + " heard " + e->getKey());
    }
    // The probe listens only between onEnter and onExit. While the loading screen is running no
    // probe is registered, which the queued-event test depends on.
    void onEnter() override {
        scheduleUpdate();
        event::EventManager::sharedManager()->addListener(scene::SceneChanger::kSceneChangeKey, this);
        event::EventManager::sharedManager()->addListener("probe_queued", this);
        BaseScene::onEnter();
    }
    void onExit() override {
        event::EventManager::sharedManager()->removeListener(this);
        unscheduleUpdate();
        BaseScene::onExit();
    }
    void preload() override { journal_->push_back(name_ + " preload"); }
    void unload() override { journal_->push_back(name_ + " unload"); }

private:
    ProbeScene(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {
        // Numbers the probes across the whole process. Two screens with the same name can then be
        // told apart, even if the new one is allocated at the address of the old one.
        static int next = 0;
        serial_ = ++next;
    }
    std::string name_;
    int serial_ = 0;
    std::vector<std::string>* journal_;
};

class NavigationTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64;  // exact in binary, so frame counts are exact

    // The sink and the creators capture this fixture, so TearDown has to replace them before the
    // fixture is destroyed.
    void SetUp() override {
        Director::getInstance().reset();
        Director::getInstance().setView(view_.get());
        platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
            if (level == platform::LogLevel::Error) errors.push_back(line);
        });
        for (auto [value, name] : {std::pair{Scenes::City, "city"}, std::pair{Scenes::Book, "book"}}) {
            // Before C++20 a lambda cannot capture a structured binding, so the name is copied
            // into an ordinary variable first.
            std::string n = name;
            scene::SceneFactory::setCreator(value, [this, n] { return ProbeScene::create(n, &journal); });
        }
    }
    // The Director is reset first, so that the scenes it holds are let go while the journal they
    // point to still exists. The queue is emptied too, or an undelivered event could turn up in
    // the next test.
    void TearDown() override {
        Director::getInstance().reset();
        scene::SceneFactory::restoreDefaults();
        event::EventManager::sharedManager()->removeQueue();
        event::EventManager::sharedManager()->removeAllListener();
        model::GlobalEntity::removeAllObjects();
        platform::Log::setSink(nullptr);
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::getInstance().step(kFrame);
    }
    static platform::Scene* running() { return Director::getInstance().getRunningScene(); }
    // Gives a probe its own name and any other scene its kind name, so "LoadingScene" and "book"
    // can be compared in the same way. Without a running scene it answers "none".
    static std::string runningName() {
        platform::Scene* s = running();
        if (!s) return "none";
        if (auto* probe = platform::dyncast<ProbeScene>(s)) return probe->name();
        return s->getKindName();
    }
    static void postSceneChange(layer::SelectIndex index, bool fade) {
        event::EventManager::sharedManager()->sendEvent(event::Event::make(
            scene::SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(index, fade)));
    }
    // Brings a probe on screen, steps one frame and then clears the journal, so a test sees only
    // entries from its own actions. It has to return void because ASSERT_EQ leaves the function
    // with a plain return.
    void startOn(const char* name) {
        Director::getInstance().runWithScene(ProbeScene::create(name, &journal));
        step();
        ASSERT_EQ(runningName(), name);
        journal.clear();
    }

    std::vector<std::string> journal;
    // Lines of level Error only; other log output is dropped by the sink.
    std::vector<std::string> errors;

private:
    // Keeps the view alive for the whole test, since SetUp passes the Director only a raw pointer.
    platform::RefPtr<platform::View> view_ = platform::View::create(platform::Size(320, 480));
};

TEST_F(NavigationTest, SplashGivesWayToTheOpeningAfterOneSecond) {
    // SetUp replaces only the city and book screens, so the opening needs its own probe here.
    scene::SceneFactory::setCreator(Scenes::Opening, [this] { return ProbeScene::create("opening", &journal); });
    Director::getInstance().runWithScene(GameInitializer::makeFirstScene());
    // Frame k checks the time of frames 1..k-1; 64 frames make exactly one second, which is not
    // yet more than one, so frame 66 asks for the switch and frame 67 shows the opening.
    step(66);
    // Frame 66 sees the time of 65 frames, 65 / 64 = 1.015625 s, and asks for the switch. The
    // splash is still the running scene until the next frame begins.
    EXPECT_EQ(runningName(), "InitializeScene");
    step();
    EXPECT_EQ(runningName(), "opening");
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavigationTest, SplashStaysWhenThereIsNoOpeningScreen) {
    scene::SceneFactory::setCreator(Scenes::Opening, nullptr);
    Director::getInstance().runWithScene(GameInitializer::makeFirstScene());
    // 200 frames are 3.125 s, far beyond the one second limit, so a splash that retried on each
    // frame would log well over a hundred errors.
    step(200);
    EXPECT_EQ(runningName(), "InitializeScene");
    ASSERT_EQ(errors.size(), 1u) << "one log line, not one per frame";
    EXPECT_NE(errors[0].find("scene::OpeningScene"), std::string::npos) << errors[0];
}

TEST_F(NavigationTest, SplashImageIsRaisedOnFourInchFrames) {
    struct Case {
        int storedHeight;
        float y;
    };
    platform::FileUtils::shared().setSearchPaths({(testsupport::assetsDir() / "resources-small").string() + "/"});
    for (const Case& c : {Case{568, 44}, Case{480, 0}}) {
        // The height must be stored before create(): the splash is never run here, so its image
        // position is settled during creation. For 568 the image rises by half the extra height,
        // (568 - 480) / 2 = 44, and for 480 by nothing.
        model::GlobalEntity::setIntegerObject(c.storedHeight, "display_4inch_height");
        platform::RefPtr<scene::InitializeScene> splash = scene::InitializeScene::create();
        ASSERT_EQ(splash->getChildrenCount(), 1u) << "init.png from the built assets";
        EXPECT_FLOAT_EQ(splash->getChildren()[0]->getPosition().y, c.y) << c.storedHeight;
    }
}

TEST_F(NavigationTest, SceneChangeWithoutFadeGoesThroughTheLoadingScreen) {
    startOn("city");
    postSceneChange(layer::IndexBook, false);
    EXPECT_EQ(runningName(), "city") << "the switch waits for the next frame";
    step();
    EXPECT_EQ(runningName(), "LoadingScene");
    step();
    EXPECT_EQ(runningName(), "book");
    EXPECT_EQ(scene::LoadingScene::currentScene, running());
    // The order matters: the old screen unloads before the new one preloads.
    EXPECT_EQ(journal, (std::vector<std::string>{"city unload", "book preload"}));
}

TEST_F(NavigationTest, SceneChangeWithFadeTakesHalfASecondEachWay) {
    startOn("city");
    postSceneChange(layer::IndexBook, true);
    // Record which screen is shown on every frame.
    std::vector<std::string> shown;
    // The change needs 65 frames, so the limit of 80 only ends the loop when the target never
    // appears.
    for (int frame = 0; frame < 80 && runningName() != "book"; ++frame) {
        step();
        platform::Scene* s = running();
        // During a fade the running scene is the transition itself, neither the old screen nor the
        // new one.
        shown.push_back(platform::dyncast<platform::TransitionScene>(s) ? "fade" : runningName());
    }
    // 32 frames of 1/64 s are the first half second: the fade ends in frame 32, the loading
    // screen's next-frame call asks for the second fade in frame 33, which starts in frame 34 and
    // ends half a second later in frame 65.
    std::vector<std::string> expected(31, "fade");
    // The blocks add up to 31 + 2 + 31 + 1 = 65 entries: fade in frames 1 to 31, loading screen in
    // 32 and 33, fade in 34 to 64, and the book in 65.
    expected.insert(expected.end(), 2, "LoadingScene");
    expected.insert(expected.end(), 31, "fade");
    expected.push_back("book");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(scene::LoadingScene::currentScene, running());
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavigationTest, ChangingToTheCurrentScreenReloadsIt) {
    startOn("book");
    // The serial is copied now because the old scene may be gone after the change.
    const int before = platform::dyncast<ProbeScene>(running())->serial();
    postSceneChange(layer::IndexBook, false);
    step(2);
    ASSERT_EQ(runningName(), "book");
    EXPECT_NE(platform::dyncast<ProbeScene>(running())->serial(), before) << "a new screen";
}

TEST_F(NavigationTest, IndexWithoutAScreenKeepsTheCurrentOne) {
    scene::SceneFactory::setCreator(Scenes::Etc, nullptr);  // the other menu exists: take it away
    startOn("city");
    platform::Scene* before = running();
    postSceneChange(layer::IndexEtc, false);
    postSceneChange(layer::IndexEtc, true);
    event::EventManager::sharedManager()->sendEvent(event::Event::make(
        scene::SceneChanger::kSceneChangeKey, layer::SelectIndexObject::create(static_cast<layer::SelectIndex>(42))));
    // A faded change would be complete after 65 frames, so 80 frames are enough to expose a switch
    // that should not happen.
    step(80);
    EXPECT_EQ(running(), before);
    // One error per request: the missing screen without fade, the same with fade, and the index 42
    // that names no screen.
    EXPECT_EQ(errors.size(), 3u);
    // A payload of another type is ignored.
    event::EventManager::sharedManager()->sendEvent(event::Event::make(scene::SceneChanger::kSceneChangeKey, std::string("book")));
    step(3);
    EXPECT_EQ(running(), before);
}

TEST_F(NavigationTest, QueuedEventsWaitForTheNextScreen) {
    startOn("city");
    postSceneChange(layer::IndexBook, false);
    step();
    ASSERT_EQ(runningName(), "LoadingScene");
    // The city stopped listening in onExit and the book does not exist yet, so an event sent
    // directly would reach no probe. The queue holds it until a screen is there to hear it.
    event::EventManager::sharedManager()->sendEventQueue(event::Event::make("probe_queued"));
    step();
    ASSERT_EQ(runningName(), "book");
    EXPECT_EQ(journal.back(), "book heard probe_queued") << "the first update of the next screen delivers it";
}

TEST_F(NavigationTest, CurrentSceneIsForgottenWhenItIsDestroyed) {
    startOn("city");
    postSceneChange(layer::IndexBook, false);
    step(2);
    ASSERT_NE(scene::LoadingScene::currentScene, nullptr);
    Director::getInstance().reset();
    // Destroying the scene has to clear this pointer, otherwise it would go on pointing at freed
    // memory.
    EXPECT_EQ(scene::LoadingScene::currentScene, nullptr);
}

}  // namespace
