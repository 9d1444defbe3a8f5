/*
 * Plays layout sequences frame by frame and compares what fired, and in which frame, with
 * worked-out lists. The fixture loads a document with one Recorder as both callback owner and
 * completion delegate; Recorder::run then steps the harness and numbers the frames, so an event
 * reads like "5:onHalf". Documents come from the shared good fixtures or from JSON that a test
 * writes before calling load. Sequence time moves only with the stepped frames, so nothing is
 * recorded between loading and the first run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/layout/CallFuncResolver.h"
#include "platform/layout/LayoutReader.h"
#include "platform/scene/Sprite.h"

using namespace platform;
using namespace platform::layout;
using layouttest::LayoutTest;

namespace {

/// Records every callback and completion as "frame:name"; callbacks may carry an extra action.
class Recorder : public Ref, public CallFuncResolver, public AnimationManagerDelegate {
public:
    // Never set back during a test: after 10 idle frames the next event is numbered from 11 on.
    int frame = 0;
    std::vector<std::string> events;
    // Looked up when a callback fires, not when it is resolved, so a test may fill or replace an
    // entry after loading.
    std::map<std::string, std::function<void()>> actions;

    // Resolves any name, so a document never fails for an unknown callback. The event is stored
    // before the action runs; whatever the action triggers is therefore recorded after it. The
    // handler holds a bare this, so the recorder must outlive the nodes that may call it.
    CallFuncHandler onResolveCallFunc(Ref*, const std::string& name) override {
        return [this, name](Node*) {
            events.push_back(std::to_string(frame) + ":" + name);
            if (auto it = actions.find(name); it != actions.end()) it->second();
        };
    }
    void onSequenceCompleted(const std::string& name) override {
        events.push_back(std::to_string(frame) + ":done " + name);
    }
    // Steps one frame at a time and raises the number first, so events carry the frame they fall
    // in, counted from 1.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            TestHarness::step(1, dt);
        }
    }
};

class AnimationTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        recorder = makeRef<Recorder>();
    }

    /// Loads `path` with the recorder as owner and delegate and puts it on the running scene.
    AnimationManager* load(const std::string& path) {
        LayoutReader reader;
        root = reader.readNode(path, recorder.get());
        // Reading failed; tests assert on the null result and print allErrors() for the reason.
        if (!root) return nullptr;
        scene->addChild(root.get());
        // Auto-play has already begun inside readNode, but no frame has run since, so no
        // completion is missed by setting the delegate only now.
        reader.getAnimationManager()->setDelegate(recorder.get());
        // The manager stays usable after the local reader is gone, as the tests go on calling it.
        return reader.getAnimationManager();
    }

    /// Writes a document into a temporary folder on the search path.
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(dir.path() / (name + ".json")) << text;
        FileUtils::shared().setSearchPaths({dir.str() + "/", layouttest::fixtures() + "/good/"});
    }

    testsupport::TempDir dir;
    RefPtr<Recorder> recorder;
    RefPtr<Node> root;
};

}  // namespace

TEST_F(AnimationTest, CallbacksAndCompletionsFallInTheFrameTheirTimeIsReached) {
    struct Case {
        float dt;
        int frames;
        std::vector<std::string> events;
        const char* runningAfter;
        double elapsedAfter;
    };
    // With steps of 0.1 the one-second intro passes its half in frame 5 and ends in frame 10,
    // where loop starts at once. Steps of 0.7 reach 1.4 in frame 2, which leaves 0.4 in the
    // half-second loop; frame 3 brings that to 1.1, so loop ends twice and 0.1 remains.
    const Case cases[] = {
        {0.1f, 16, {"5:onHalf", "10:onIntroEnd", "10:done intro", "10:onLoop", "15:done loop", "15:onLoop"}, "loop", 0.1},
        {1.0f / 60, 91, {"30:onHalf", "60:onIntroEnd", "60:done intro", "60:onLoop", "90:done loop", "90:onLoop"}, "loop",
         1.0 / 60},
        // Long frames: left-over time runs on into the next sequence, even twice in one frame.
        {0.7f,
         3,
         {"1:onHalf", "2:onIntroEnd", "2:done intro", "2:onLoop", "3:done loop", "3:onLoop", "3:done loop", "3:onLoop"},
         "loop",
         0.1},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case restarts the frame numbers at 1 and empties the events.
        SetUp();
        AnimationManager* m = load("kivo/test/AutoPlay");
        ASSERT_TRUE(m) << allErrors();
        EXPECT_EQ(m->getRunningSequenceName(), "intro") << "auto-play starts on load";
        recorder->run(c.frames, c.dt);
        EXPECT_EQ(recorder->events, c.events) << "dt " << c.dt;
        EXPECT_EQ(m->getRunningSequenceName(), c.runningAfter);
        EXPECT_NEAR(m->getElapsed(), c.elapsedAfter, 1e-5) << "dt " << c.dt;
        TearDown();
    }
}

TEST_F(AnimationTest, TracksShowTheirValuesWithEasing) {
    AnimationManager* m = load("kivo/test/AutoPlay");
    ASSERT_TRUE(m) << allErrors();
    auto* star = dyncast<Sprite>(TestHarness::findByName(root.get(), "star"));
    ASSERT_TRUE(star);
    // The first frame shows at once.
    EXPECT_EQ(star->getPosition(), Point(0, 0));
    EXPECT_EQ(star->getOpacity(), 0);
    EXPECT_FALSE(star->isVisible());

    // At 0.2 of the 0.5 seconds to the opacity keyframe the way is 0.4, and 0.4 squared times 200
    // gives 32. Visibility does not blend: it flips in the third frame.
    recorder->run(2, 0.1f);
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(star->getOpacity(), 32) << "ease-in of power 2 at 0.4 of the way to 200";
    recorder->run(1, 0.1f);
    EXPECT_TRUE(star->isVisible());

    recorder->run(2, 0.1f);
    EXPECT_NEAR(star->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(star->getPositionY(), 25, 1e-3);
    EXPECT_EQ(star->getOpacity(), 200);
    EXPECT_NEAR(star->getScaleX(), 1.5, 1e-4);
    EXPECT_NEAR(star->getScaleY(), 2, 1e-4);
    EXPECT_EQ(star->getColor(), Color3B(100, 50, 25));

    // Intro ends in this last frame and loop has already begun, yet the star keeps intro's final
    // values.
    recorder->run(5, 0.1f);
    EXPECT_NEAR(star->getPositionX(), 100, 1e-3) << "the last keyframe holds at the end";
    EXPECT_EQ(star->getColor(), Color3B(200, 100, 50));
}

TEST_F(AnimationTest, RunningByNameReplacesTheRunningSequenceWithoutANotice) {
    AnimationManager* m = load("kivo/test/AutoPlay");
    ASSERT_TRUE(m) << allErrors();
    // Stops at 0.3 seconds, before onHalf is due at 0.5, so any intro event later on would come
    // from a sequence that should have been replaced.
    recorder->run(3, 0.1f);
    EXPECT_TRUE(m->runSequence("outro"));
    EXPECT_EQ(m->getRunningSequenceName(), "outro");
    auto* star = TestHarness::findByName(root.get(), "star");
    recorder->run(1, 0.1f);
    EXPECT_NEAR(star->getRotation(), 36, 1e-3);
    recorder->run(2, 0.1f);
    // Compared exactly, because the end shows the keyframe's own value and not an interpolated
    // one.
    EXPECT_EQ(star->getRotation(), 90);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"6:done outro"})) << "intro's callbacks never fire";
    // Outro names no successor, so nothing is running once it is done.
    EXPECT_EQ(m->getRunningSequenceName(), "");

    EXPECT_FALSE(m->runSequence("nope"));
    // Counted before the second failing call below, which could log the same message again.
    EXPECT_EQ(errorsContaining("kivo/test/AutoPlay.json: no sequence named \"nope\""), 1) << allErrors();
    EXPECT_TRUE(m->runSequence("outro"));
    EXPECT_FALSE(m->runSequence("nope"));
    EXPECT_EQ(m->getRunningSequenceName(), "outro") << "an unknown name leaves the running sequence alone";
}

TEST_F(AnimationTest, StoppingTheRootsActionsStopsTheSequence) {
    AnimationManager* m = load("kivo/test/AutoPlay");
    ASSERT_TRUE(m) << allErrors();
    recorder->run(2, 0.1f);
    // Stopping the actions ends the sequence without a completion notice, so the events stay empty
    // below.
    root->stopAllActions();
    EXPECT_EQ(m->getRunningSequenceName(), "");
    recorder->run(10, 0.1f);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(m->runSequence("intro"));
    recorder->run(5, 0.1f);
    // Intro starts over instead of resuming: frames 13 to 17 make up the half second. Going on
    // from 0.2 would have given frame 15.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"17:onHalf"}));
}

TEST_F(AnimationTest, ARootOffTheSceneWaitsUntilItIsAdded) {
    LayoutReader reader;
    // Uses the reader directly because load would put the root on the scene at once.
    RefPtr<Node> offScene = reader.readNode("kivo/test/AutoPlay", recorder.get());
    ASSERT_TRUE(offScene) << allErrors();
    recorder->run(10, 0.1f);
    EXPECT_TRUE(recorder->events.empty());
    // Auto-play is set but its clock stands still, so the 10 frames off the scene are not caught
    // up on; onHalf comes 5 frames after the root is added.
    EXPECT_EQ(reader.getAnimationManager()->getElapsed(), 0);
    scene->addChild(offScene.get());
    recorder->run(5, 0.1f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"15:onHalf"}));
}

TEST_F(AnimationTest, CallbacksMayRunAnotherSequenceOrRemoveTheRoot) {
    // Both callbacks of "a" are due at 0.5, in this order. The first one changes what is running,
    // so the second must be dropped although its time has come.
    write("Switch", R"({"root": {"kind": "Node"}, "autoPlay": "a", "sequences": [
        {"name": "a", "duration": 1, "callbacks": [{"time": 0.5, "name": "switch"}, {"time": 0.5, "name": "never"}]},
        {"name": "b", "duration": 0.2, "callbacks": [{"time": 0.2, "name": "inB"}]}]})");
    AnimationManager* m = load("Switch");
    ASSERT_TRUE(m) << allErrors();
    recorder->actions["switch"] = [m] { m->runSequence("b"); };
    recorder->run(8, 0.1f);
    // Sequence b starts in frame 5 and its 0.2 seconds end in frame 7, where the callback at the
    // very end still comes before the completion.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"5:switch", "7:inB", "7:done b"}));

    recorder->events.clear();
    // Drops the scene's and the test's references to the root while the manager is still working
    // through its callbacks. It must not go on to "never" or report a completion afterwards, and
    // the test does not use m again.
    recorder->actions["switch"] = [this] {
        root->removeFromParentAndCleanup(true);
        root.reset();
    };
    m->runSequence("a");
    recorder->run(10, 0.1f);
    // Frame numbers go on from 8, so half a second into the new run is frame 13.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"13:switch"}));
    EXPECT_FALSE(root);
}

TEST_F(AnimationTest, EasingsShapeTheWayBetweenKeyframes) {
    struct Case {
        const char* easing;
        float at;
        float x;
    };
    // The way is 100 long, so x is the eased share in percent: easeIn at 0.5 gives 0.25, easeInOut
    // at 0.25 gives 2 * 0.0625 = 0.125. Instant holds the first value until the next keyframe is
    // reached. backOut and elasticOut run past the target, so values above 100 are expected.
    const Case cases[] = {
        {"linear", 0.5f, 50},        {"instant", 0.5f, 0},       {"easeIn", 0.5f, 25},
        {"easeOut", 0.5f, 75},       {"easeInOut", 0.25f, 12.5f}, {"easeInOut", 0.75f, 87.5f},
        {"backOut", 0.5f, 108.77f},  {"elasticOut", 0.5f, 101.5625f}, {"instant", 1, 100},
    };
    for (const auto& c : cases) {
        // The same file name is rewritten for every case, so this also relies on the document
        // being read anew on each load.
        write("Ease", std::string(R"({"root": {"kind": "Node", "id": "n"}, "sequences": [{"name": "s", "duration": 1,
            "tracks": [{"node": "n", "property": "position", "keyframes": [
              {"time": 0, "value": [0, 0], "easing": ")") + c.easing + R"("}, {"time": 1, "value": [100, 0]}]}]}]})");
        AnimationManager* m = load("Ease");
        ASSERT_TRUE(m) << allErrors();
        m->runSequence("s");
        // A single long frame lands right on the wanted time; as the sequence lasts one second,
        // that is also the share of the way.
        TestHarness::step(1, c.at);
        EXPECT_NEAR(root->getPositionX(), c.x, 0.01) << c.easing << " at " << c.at;
        // Takes the old root off the scene before the next load replaces it.
        scene->removeChild(root.get());
    }
}

// A sequence of length 0 that follows itself uses up no time, so running on with left-over time
// would never end. It is limited to one pass a frame, unlike the half-second loop above, which may
// finish twice.
TEST_F(AnimationTest, AZeroLengthLoopRunsOncePerFrame) {
    write("Zero", R"({"root": {"kind": "Node"}, "autoPlay": "z", "sequences": [
        {"name": "z", "duration": 0, "next": "z", "callbacks": [{"time": 0, "name": "tick"}]}]})");
    AnimationManager* m = load("Zero");
    ASSERT_TRUE(m) << allErrors();
    recorder->run(3, 0.1f);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"1:tick", "1:done z", "2:tick", "2:done z", "3:tick", "3:done z"}));
}

// Until 0.5 the node keeps the document's own (7, 7). In the fifth frame it jumps to (1, 1), with
// no blending towards the first keyframe.
TEST_F(AnimationTest, TracksBeforeTheirFirstKeyframeLeaveTheNodeAlone) {
    write("Late", R"({"root": {"kind": "Node", "id": "n", "position": [7, 7]}, "sequences": [
        {"name": "s", "duration": 1,
         "tracks": [{"node": "n", "property": "position", "keyframes": [{"time": 0.5, "value": [1, 1]}]}]}]})");
    AnimationManager* m = load("Late");
    ASSERT_TRUE(m) << allErrors();
    m->runSequence("s");
    recorder->run(4, 0.1f);
    EXPECT_EQ(root->getPosition(), Point(7, 7));
    recorder->run(1, 0.1f);
    EXPECT_EQ(root->getPosition(), Point(1, 1));
}
