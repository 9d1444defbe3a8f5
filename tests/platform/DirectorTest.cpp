/*
 * Drives the director through single frames and compares what happened, in order, with an expected
 * list. Scenes, draw hooks, actions and app delegates append short strings to one shared log,
 * which the fixture empties before each test. Tests usually queue a scene, step once so that it
 * enters, clear the log, and only then set up the behaviour they measure. Scene changes are queued
 * and take effect inside a step, so checks made before and after a step differ on purpose. Later
 * cases cover how a frame maps to design points and how application events reach a delegate.
 */
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "platform/actions/CallFunc.h"
#include "platform/app/Application.h"
#include "platform/app/DrawHook.h"
#include "platform/base/Values.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionFade.h"

using namespace platform;

namespace {

// Shared by everything here that records, so captureless lambdas can write to it too. Entries left
// by the set-up steps have to be cleared before an exact comparison.
std::vector<std::string> gLog;

/// A scene that records its life cycle and its updates.
class LogScene : public Scene {
public:
    // The new scene is handed to the autorelease pool, so the raw pointer outlasts the next drain
    // only if something else holds the scene, such as the director, a parent node or a RefPtr.
    static LogScene* create(std::string name) {
        auto* s = new LogScene(std::move(name));
        s->autorelease();
        return s;
    }
    // The life cycle overrides log before they call the base class, so a scene's own entry
    // precedes anything the base call sets off.
    void onEnter() override {
        gLog.push_back(name_ + ":enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        gLog.push_back(name_ + ":entered");
        Scene::onEnterTransitionDidFinish();
        // Runs after the base class has handled the event, still inside the step that finished the
        // entry. Work scheduled from here therefore tests what happens to calls added in the
        // middle of a frame.
        if (onEntered) onEntered();
    }
    void onExitTransitionDidStart() override {
        gLog.push_back(name_ + ":exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        gLog.push_back(name_ + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        gLog.push_back(name_ + ":cleanup");
        Scene::cleanup();
    }
    void update(float) override { gLog.push_back(name_ + ":update"); }
    std::function<void()> onEntered;

private:
    explicit LogScene(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// Keeps the scene it was last given for a pointer comparison only; it holds no reference to it.
struct RecordingDraw : DrawHook {
    void draw(Scene* scene) override {
        gLog.push_back("draw");
        last = scene;
    }
    Scene* last = nullptr;
};

class DirectorTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gLog.clear();
    }
    Director& director() { return Director::getInstance(); }
};

// The work is registered as update, one-shot call, action, task, yet is expected as task, action,
// update, one-shot call, draw. The result therefore shows the frame's fixed order and not the
// order of registration.
TEST_F(DirectorTest, FrameRunsItsWorkInTheDocumentedOrder) {
    LogScene* scene = LogScene::create("s");
    director().runWithScene(scene);
    TestHarness::step();
    gLog.clear();
    RecordingDraw draw;
    director().setDrawHook(&draw);
    scene->scheduleUpdate();
    scene->scheduleOnce([] { gLog.push_back("once"); });
    scene->runAction(CallFunc::create([] { gLog.push_back("action"); }));
    director().getScheduler().performInMainThread([] { gLog.push_back("task"); });
    bool drained = false;
    // The destructor is the signal: the flag turns true only when the last reference goes. The
    // flag is a local of the test, so the probe has to die before the test returns.
    struct Probe : Ref {
        explicit Probe(bool* d) : d_(d) {}
        ~Probe() override { *d_ = true; }
        bool* d_;
    };
    (new Probe(&drained))->autorelease();
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"task", "action", "s:update", "once", "draw"}));
    EXPECT_TRUE(drained) << "the pool is drained at the end of the step";
    EXPECT_EQ(draw.last, scene);
    // The director was given the address of a local, so the hook is taken out before that object
    // goes out of scope.
    director().setDrawHook(nullptr);
}

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextStep) {
    LogScene* a = LogScene::create("a");
    director().runWithScene(a);
    // Even the first scene is only queued: nothing is running until a step has begun.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    TestHarness::step();
    EXPECT_EQ(director().getRunningScene(), a);
    LogScene* b = LogScene::create("b");
    director().replaceScene(b);
    EXPECT_EQ(director().getRunningScene(), a);
    gLog.clear();
    TestHarness::step();
    EXPECT_EQ(director().getRunningScene(), b);
    // The old scene is exited and cleaned up completely before the new one enters; without a
    // transition the two never overlap.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:entered"}));
}

TEST_F(DirectorTest, OneShotCallRunsInTheNextFrameOnlyOnce) {
    LogScene* s = LogScene::create("s");
    // The scene enters in the first step and not in this call, so onEntered can still be set
    // below.
    director().runWithScene(s);
    int calls = 0;
    // Scheduled while entering (inside step 1): not in this frame, in the next one.
    s->onEntered = [s, &calls] { s->scheduleOnce([&calls] { ++calls; }); };
    TestHarness::step();
    EXPECT_EQ(calls, 0);
    TestHarness::step();
    EXPECT_EQ(calls, 1);
    TestHarness::step(3);
    EXPECT_EQ(calls, 1);
    // Scheduled between frames: the next frame runs it.
    s->scheduleOnce([&calls] { ++calls; });
    TestHarness::step();
    EXPECT_EQ(calls, 2);
}

// Removal with cleanup has to drop the pending call, which would otherwise fire for a node that
// has left the tree. Two steps are run so that a call arriving one frame late would be noticed as
// well.
TEST_F(DirectorTest, OneShotCallOfACleanedUpNodeNeverRuns) {
    LogScene* s = LogScene::create("s");
    director().runWithScene(s);
    TestHarness::step();
    Node* n = Node::create();
    s->addChild(n);
    bool ran = false;
    n->scheduleOnce([&ran] { ran = true; });
    n->removeFromParentAndCleanup(true);
    TestHarness::step(2);
    EXPECT_FALSE(ran);
}

// Lower numbers run first, and a plain scheduleUpdate falls between -5 and 10. The nodes are
// scheduled as late, early, mid, mid2 but run as early, mid, mid2, late; the two plain ones keep
// the order in which they were scheduled.
TEST_F(DirectorTest, UpdatesRunByPriorityThenScheduleOrder) {
    LogScene* s = LogScene::create("s");
    director().runWithScene(s);
    TestHarness::step();
    std::vector<RefPtr<LogScene>> nodes;
    for (const char* n : {"late", "early", "mid", "mid2"}) nodes.emplace_back(LogScene::create(n));
    for (auto& n : nodes) s->addChild(n.get());
    gLog.clear();
    nodes[0]->scheduleUpdateWithPriority(10);
    nodes[1]->scheduleUpdateWithPriority(-5);
    nodes[2]->scheduleUpdate();
    nodes[3]->scheduleUpdate();
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"early:update", "mid:update", "mid2:update", "late:update"}));
    gLog.clear();
    // Taking one entry out must leave the order of the remaining ones unchanged.
    nodes[2]->unscheduleUpdate();
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"early:update", "mid2:update", "late:update"}));
}

TEST_F(DirectorTest, UpdatesMayRemoveLaterNodesAndScheduleNewOnes) {
    struct Killer : Node {
        void update(float) override {
            gLog.push_back("killer");
            // Happens while the frame's updates are being run, with the victim's own update still
            // to come. The pointer is cleared right afterwards because removal may leave the node
            // without an owner.
            if (victim) victim->removeFromParentAndCleanup(true);
            victim = nullptr;
            if (newcomer) newcomer->scheduleUpdate();
        }
        Node* victim = nullptr;
        Node* newcomer = nullptr;
    };
    LogScene* s = LogScene::create("s");
    director().runWithScene(s);
    TestHarness::step();
    RefPtr<Killer> killer = makeRef<Killer>();
    LogScene* victim = LogScene::create("victim");
    LogScene* newcomer = LogScene::create("newcomer");
    s->addChild(killer.get());
    s->addChild(victim);
    s->addChild(newcomer);
    killer->victim = victim;
    killer->newcomer = newcomer;
    killer->scheduleUpdate();
    victim->scheduleUpdate();
    gLog.clear();
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"killer", "victim:exitStart", "victim:exit", "victim:cleanup"}))
        << "the removed node's update is skipped, the new one waits a frame";
    gLog.clear();
    // Stops the killer from scheduling the newcomer again; the update registered in the previous
    // step is the one that now runs.
    killer->newcomer = nullptr;
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"killer", "newcomer:update"}));
}

// The loading screen's path: fade into it, learn that the fade has finished, schedule a one-shot
// call for the next frame and fade into the target from there.
TEST_F(DirectorTest, FadeTransitionOrderAndTiming) {
    // With a fade of 0.5 s and steps of 0.1 s, step 1 starts the fade, the shown scene changes at
    // 0.25 s, and step 5 ends it. The outgoing scene gets exitStart at the beginning but exit and
    // cleanup only at the end, just before the incoming scene is told that it has entered.
    LogScene* out = LogScene::create("out");
    director().runWithScene(out);
    TestHarness::step();
    LogScene* in = LogScene::create("in");
    int onceFrame = -1;
    int frame = 0;
    // The inner call stores the value of frame at the moment it runs. Scheduled while step 5 ends
    // the fade, it must record 6.
    in->onEntered = [&] { in->scheduleOnce([&] { onceFrame = frame; }); };
    director().replaceScene(TransitionFade::create(0.5f, in));
    gLog.clear();
    frame = 1;
    TestHarness::step(1, 0.1f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"out:exitStart", "in:enter"}));
    auto* fade = dyncast<TransitionFade>(director().getRunningScene());
    // An assertion that ends the test, since the pointer is dereferenced below. The fade stays the
    // running scene up to step 4, so the pointer is not used after step 5.
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(director().isTransitionRunning());
    EXPECT_EQ(fade->getShownScene(), out);
    // Full cover is reached at half the duration, 0.25 s, so 0.1 / 0.25 = 0.4 and 0.4 * 255 = 102.
    EXPECT_EQ(fade->getFadeOpacity(), 102) << "0.1 of 0.5 s: 40 % of the way to full cover";
    gLog.clear();
    for (frame = 2; frame <= 4; ++frame) TestHarness::step(1, 0.1f);
    EXPECT_EQ(fade->getShownScene(), in);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(gLog.empty()) << gLog.front();
    frame = 5;
    TestHarness::step(1, 0.1f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"out:exit", "out:cleanup", "in:entered"}));
    EXPECT_EQ(director().getRunningScene(), in);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_EQ(onceFrame, -1);
    frame = 6;
    TestHarness::step(1, 0.1f);
    EXPECT_EQ(onceFrame, 6);
}

TEST_F(DirectorTest, BothScenesRunDuringAFadeAndTouchesAreIgnored) {
    struct Grabber : Layer {
        bool onTouchBegan(Touch*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    LogScene* out = LogScene::create("out");
    // Held by a RefPtr so that its counter can still be read after the outgoing scene has been
    // cleaned up.
    RefPtr<Grabber> grab = makeRef<Grabber>();
    grab->setTouchEnabled(true);
    out->addChild(grab.get());
    director().runWithScene(out);
    TestHarness::step();
    LogScene* in = LogScene::create("in");
    out->scheduleUpdate();
    in->scheduleUpdate();
    director().replaceScene(TransitionFade::create(1, in));
    // Starts the fade; the entries this logs are cleared so that the next step shows updates
    // alone.
    TestHarness::step();
    gLog.clear();
    TestHarness::tapAt(Point(10, 10));
    TestHarness::step();
    EXPECT_EQ(grab->began, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"out:update", "in:update"}));
    TestHarness::stepSeconds(1.0);
    EXPECT_EQ(director().getRunningScene(), in);
    // Touches are delivered again by now, so a count of 0 means that the layer itself is no longer
    // registered, unlike the first tap, which the running fade blocked.
    TestHarness::tapAt(Point(10, 10));
    EXPECT_EQ(grab->began, 0) << "the outgoing layer left the dispatcher";
}

TEST_F(DirectorTest, ReplacingARunningFadeEndsBothOfItsScenes) {
    // Both scenes are held here because they are asked for their state after the director has let
    // them go.
    RefPtr<LogScene> out(LogScene::create("out"));
    director().runWithScene(out.get());
    TestHarness::step();
    RefPtr<LogScene> in(LogScene::create("in"));
    director().replaceScene(TransitionFade::create(1, in.get()));
    TestHarness::step();
    LogScene* other = LogScene::create("other");
    director().replaceScene(other);
    gLog.clear();
    TestHarness::step();
    EXPECT_EQ(director().getRunningScene(), other);
    EXPECT_FALSE(out->isRunning());
    EXPECT_FALSE(in->isRunning());
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEvents()) << "touches come back after a cut-short fade";
}

TEST_F(DirectorTest, StoppedLoopDoesNothingUntilStarted) {
    LogScene* s = LogScene::create("s");
    director().runWithScene(s);
    TestHarness::step();
    s->scheduleUpdate();
    gLog.clear();
    director().stopAnimation();
    TestHarness::step(5);
    EXPECT_TRUE(gLog.empty());
    director().startAnimation();
    // One update only: the five steps made while stopped are not caught up.
    TestHarness::step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"s:update"}));
}

TEST_F(DirectorTest, MainThreadTasksFromOtherThreadsRunInTheNextStep) {
    int ran = 0;
    std::thread worker([this, &ran] {
        for (int i = 0; i < 100; ++i) director().getScheduler().performInMainThread([&ran] { ++ran; });
    });
    // Joining first means that all 100 tasks are queued before the step. They run on the stepping
    // thread, so the plain counter needs no lock.
    worker.join();
    EXPECT_EQ(ran, 0);
    TestHarness::step();
    EXPECT_EQ(ran, 100);
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The viewport is in frame pixels: left, bottom, width, height.
struct ResolutionCase {
    const char* name;
    Size frame;
    Size design;
    Rect viewport;
};

// The parameter interface is mixed in separately because the fixture already derives from the test
// base class.
class DesignResolution : public DirectorTest, public ::testing::WithParamInterface<ResolutionCase> {};

// Show-all: the window and the visible area are the design size, origin (0, 0), letter-boxed.
TEST_P(DesignResolution, ShowAllKeepsTheWholeDesignAreaVisible) {
    const ResolutionCase c = GetParam();
    View* view = View::create(c.frame, 2048);
    view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
    director().setView(view);
    EXPECT_EQ(director().getWinSize(), c.design);
    EXPECT_EQ(director().getVisibleSize(), c.design);
    EXPECT_EQ(director().getVisibleOrigin(), Point());
    EXPECT_EQ(view->getViewportRect(), c.viewport);
    // The bars must be taken off before scaling. For TallKeptAt480 the centre is (320, 568): (568
    // - 88) / 2 = 240, half of 480.
    const Point centre = view->convertFramePointToDesign(Point(c.frame.width / 2, c.frame.height / 2));
    EXPECT_NEAR(centre.x, c.design.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, c.design.height / 2, 1e-3);
}

// The scale is the smaller of the two frame-to-design ratios and the rest is split evenly. For
// Wide, 1024 / 320 = 3.2 and 768 / 480 = 1.6, so 1.6 gives 512 x 768 with (1024 - 512) / 2 = 256
// on the left. For TallKeptAt480 the scale is 2, leaving (1136 - 960) / 2 = 88.
INSTANTIATE_TEST_SUITE_P(
    Frames, DesignResolution,
    ::testing::Values(ResolutionCase{"Small", {320, 480}, {320, 480}, {0, 0, 320, 480}},
                      ResolutionCase{"Retina", {640, 960}, {320, 480}, {0, 0, 640, 960}},
                      ResolutionCase{"TallKeptAt480", {640, 1136}, {320, 480}, {0, 88, 640, 960}},
                      ResolutionCase{"Tall568", {640, 1136}, {320, 568}, {0, 0, 640, 1136}},
                      ResolutionCase{"Wide", {1024, 768}, {320, 480}, {256, 0, 512, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame points count down from the top and design points up from the bottom, so y is flipped as
// well as halved: frame y 0 becomes 480 and 960 becomes 0. No step runs here, so the pool is
// drained by hand.
TEST_F(DirectorTest, FrameTopLeftPixelsBecomeDesignPoints) {
    View* view = View::create(Size(640, 960));
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    EXPECT_EQ(view->convertFramePointToDesign(Point(0, 0)), Point(0, 480));
    EXPECT_EQ(view->convertFramePointToDesign(Point(640, 960)), Point(320, 0));
    AutoreleasePool::shared().drain();
}

// Stops and restarts the frame loop itself, which is why the test can read the effect of both
// events from isAnimating.
struct RecordingApp : ApplicationDelegate {
    bool applicationDidFinishLaunching() override {
        gLog.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override {
        Director::getInstance().stopAnimation();
        gLog.push_back("background");
    }
    void applicationWillEnterForeground() override {
        Director::getInstance().startAnimation();
        gLog.push_back("foreground");
    }
};

// Each event is sent twice but must reach the delegate once; a repeated launch still reports
// success. After terminate the application no longer points to the delegate, which is a local
// here.
TEST_F(DirectorTest, ApplicationPassesItsLifeCycleOnOnce) {
    RecordingApp app;
    Application& a = Application::getInstance();
    a.setDelegate(&app);
    EXPECT_TRUE(a.launch());
    EXPECT_TRUE(a.launch());
    a.enterBackground();
    a.enterBackground();
    EXPECT_FALSE(director().isAnimating());
    a.enterForeground();
    a.enterForeground();
    EXPECT_TRUE(director().isAnimating());
    a.terminate();
    EXPECT_EQ(a.getDelegate(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"launched", "background", "foreground"}));
}

}  // namespace
