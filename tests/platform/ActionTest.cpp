/*
 * Drives the action classes through a real scene with hand-fed frame times and checks what nodes,
 * sprites and call backs show after each step. Most tests follow one path: the fixture puts a node
 * on a running scene, the test gives it an action, TestHarness::step() advances time, and the
 * position, a counter or a log is compared with the value worked out for that moment. The cases
 * cover timing, call backs that remove or stop things in mid-frame, pausing and leaving the stage,
 * and the easing curves, which are also evaluated directly without a scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/actions/Animate.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/EaseElasticOut.h"
#include "platform/actions/EaseInOut.h"
#include "platform/actions/JumpTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Repeat.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

// Gives each test a running scene with one empty node at the origin. Both must be on stage before
// actions run, since a node off the stage keeps its actions waiting.
class ActionTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        // A frame of zero seconds lets the scene start without using up any time of the test.
        TestHarness::step(1, 0);
        node_ = Node::create();
        scene_->addChild(node_);
    }
    Scene* scene_ = nullptr;
    // Not an owning pointer: the scene holds the node, so a test that detaches it and still needs
    // it has to retain it first.
    Node* node_ = nullptr;
};

struct BarCase {
    // Becomes part of the gtest test name, so it may hold only letters, digits and underscores.
    const char* name;
    float fps;
    int framesToFinish;
};

class BarSteps : public ActionTest, public ::testing::WithParamInterface<BarCase> {};

// A header bar runs one 0.01 s delay and one call back per percent; the whole run must take the
// summed time whatever the frame rate, with call backs in order and never early.
TEST_P(BarSteps, HundredSeventeenShortStepsTakeTheirSummedTime) {
    const BarCase c = GetParam();
    const float dt = 1.0f / c.fps;
    std::vector<int> calls;
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 117; ++i) {
        // Each call back follows its own delay, so call i is due at (i + 1) * 0.01 s and the last
        // one at 1.17 s.
        steps.push_back(DelayTime::create(0.01f));
        steps.push_back(CallFunc::create([&calls, i] { calls.push_back(i); }));
    }
    node_->runAction(Sequence::createWithArray(steps));

    int frames = 0;
    double elapsed = 0;
    // The frame limit ends the loop if the sequence stalls; the checks after it then fail instead
    // of the test hanging.
    while (calls.size() < 117 && frames < 1000) {
        TestHarness::step(1, dt);
        ++frames;
        elapsed += dt;
        // Never ahead of the clock, never more than one step behind it.
        const double due = elapsed / 0.01;
        // At 7 fps the first frame ends at 0.1429 s, so due is 14.29 and at most 14 calls may have
        // run. The small margin absorbs rounding when due should be a whole number.
        EXPECT_LE(static_cast<double>(calls.size()), due + 1e-3) << "frame " << frames;
        // For that same frame the lower bound is 14 - 1 = 13. The cap of 117 matters in the last
        // frame, where due runs past the end: nine frames at 7 fps give 128.6.
        EXPECT_GE(static_cast<double>(calls.size()), std::min(117.0, std::floor(due) - 1)) << "frame " << frames;
    }
    EXPECT_EQ(frames, c.framesToFinish);
    ASSERT_EQ(calls.size(), 117u);
    for (int i = 0; i < 117; ++i) EXPECT_EQ(calls[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BarSteps,
                         ::testing::Values(BarCase{"60fps", 60, 71}, BarCase{"7fps", 7, 9}, BarCase{"1fps", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Call backs have no duration, so one step must carry the sequence through all three rather than
// spend a frame on each.
TEST_F(ActionTest, InstantCallBacksRunInOrderInTheFirstFrame) {
    std::string order;
    node_->runAction(Sequence::create({CallFunc::create([&] { order += "a"; }), CallFunc::create([&] { order += "b"; }),
                                       CallFunc::create([&] { order += "c"; })}));
    TestHarness::step();
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// A sequence adds its durations, 0.25 + 0.5 + 0.005; a spawn takes the longest, 1.5 over 0.3; a
// repeat multiplies, 5 * 0.2.
TEST_F(ActionTest, SequenceDurationIsTheExactSumOfItsSteps) {
    auto* s = Sequence::create({DelayTime::create(0.25f), MoveBy::create(0.5f, Point(10, 0)), DelayTime::create(0.005f)});
    EXPECT_FLOAT_EQ(s->getDuration(), 0.755f);
    auto* spawn = Spawn::create({DelayTime::create(0.3f), MoveBy::create(1.5f, Point(1, 1))});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Repeat::create(DelayTime::create(0.2f), 5)->getDuration(), 1.0f);
}

TEST_F(ActionTest, CallBackThatRemovesItsOwnNodeIsSafe) {
    bool later = false;
    Node* doomed = Node::create();
    // Keeps the node alive after its removal, so that the checks below can still read it.
    RefPtr<Node> watch(doomed);
    scene_->addChild(doomed);
    doomed->runAction(Sequence::create({CallFunc::create([doomed] { doomed->removeFromParentAndCleanup(true); }),
                                        CallFunc::create([&later] { later = true; })}));
    // A second action on the same node, stepped after the removal in the same frame.
    doomed->runAction(MoveBy::create(1, Point(5, 5)));
    TestHarness::step();
    EXPECT_EQ(doomed->getParent(), nullptr) << "removed in frame 1";
    EXPECT_FALSE(later) << "clean-up stops the rest of the sequence";
    TestHarness::step();
    // Only the fixture's own node is left on the scene.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(doomed->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(doomed->getPosition(), Point()) << "the move stopped with the clean-up";
}

TEST_F(ActionTest, CallBackThatStopsItsOwnActionIsSafe) {
    int after = 0;
    auto* seq = Sequence::create({CallFunc::create([this] { node_->stopActionByTag(4); }),
                                  CallFunc::create([&after] { ++after; })});
    // The tag has to be set before the first step, because the call back finds its own sequence
    // through it.
    seq->setTag(4);
    node_->runAction(seq);
    TestHarness::step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node_->getActionByTag(4), nullptr);
}

TEST_F(ActionTest, CallBackMayStopOtherActionsOfTheSameNode) {
    auto* move = MoveBy::create(1, Point(100, 0));
    move->setTag(2);
    // Started before the move so that it is stepped first in the same frame; the move must then be
    // skipped although it was already waiting its turn.
    node_->runAction(CallFunc::create([this] { node_->stopActionByTag(2); }));
    node_->runAction(move);
    TestHarness::step();
    EXPECT_EQ(node_->getPositionX(), 0) << "the stopped move never stepped";
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto* entry = MoveBy::create(0.2f, Point(0, 48));
    entry->setTag(1);
    auto* slide = MoveBy::create(0.5f, Point(-100, 0));
    slide->setTag(2);
    node_->runAction(entry);
    node_->runAction(slide);
    EXPECT_EQ(node_->getActionByTag(1), entry);
    EXPECT_EQ(node_->getActionByTag(3), nullptr);
    // Stops at 0.06 s, while the 0.2 s entry is still under way. The height reached is read back
    // below rather than computed, since only its standing still matters.
    TestHarness::step(6, 0.01f);
    node_->stopActionByTag(1);
    EXPECT_EQ(node_->getActionByTag(1), nullptr);
    EXPECT_EQ(node_->getActionByTag(2), slide);
    const float y = node_->getPositionY();
    // A full second, well past the 0.5 s of the slide, so the slide reaches -100 and is dropped
    // from the node.
    TestHarness::step(100, 0.01f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), y) << "stopped entry does not move any more";
    EXPECT_NEAR(node_->getPositionX(), -100, 1e-3);
    EXPECT_EQ(node_->getActionByTag(2), nullptr) << "done actions leave";
}

TEST_F(ActionTest, MovesEndExactlyOnTheirTarget) {
    node_->setPosition(10, 10);
    node_->runAction(Sequence::create({MoveTo::create(0.3f, Point(50, 80)), MoveBy::create(0.3f, Point(-50, -80))}));
    // Nine frames of 1/30 s make 0.3 s, the exact end of the first move. The second is relative
    // and starts from (50, 80), so it ends at the origin and not at the node's old (10, 10).
    TestHarness::step(9, 1.0f / 30);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 80, 1e-3);
    TestHarness::step(9, 1.0f / 30);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, JumpRisesByItsHeightAndLandsOnTheTarget) {
    node_->setPosition(0, 0);
    node_->runAction(JumpTo::create(0.5f, Point(40, 0), 20, 1));
    // Half of the 0.5 s jump in one step: x is halfway to 40 and y is at the full height of 20.
    TestHarness::step(1, 0.25f);
    EXPECT_NEAR(node_->getPositionX(), 20, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 20, 1e-3) << "top of the hop at half time";
    TestHarness::step(1, 0.25f);
    EXPECT_NEAR(node_->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-3);
}

// Runs end at 0.1, 0.2 and 0.3 s. The first step reaches 0.25 s and must fit two of them, the
// second completes the third, and the steps after that must add nothing.
TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int n = 0;
    node_->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&n] { ++n; })}), 3));
    TestHarness::step(1, 0.25f);
    EXPECT_EQ(n, 2);
    TestHarness::step(1, 0.25f);
    EXPECT_EQ(n, 3);
    TestHarness::step(5, 0.25f);
    EXPECT_EQ(n, 3);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    int n = 0;
    node_->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&n] { ++n; })})));
    // Runs end at 0.2 and 0.4 s, which leaves 0.1 s of the third. Dropping that remainder would
    // put the third call at 0.7 s instead of 0.6 s.
    TestHarness::step(1, 0.5f);
    EXPECT_EQ(n, 2) << "two runs fit in half a second";
    TestHarness::step(1, 0.1f);
    EXPECT_EQ(n, 3) << "the 0.1 s left over completes the third run";
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // An endless repeat does not finish by itself, so it has to be stopped explicitly.
    node_->stopAllActions();
    TestHarness::step(3, 0.5f);
    EXPECT_EQ(n, 3);
}

// An instant uses up no time, so leftover time can't limit how often it repeats. One run per frame
// is the rule that keeps the step from looping without end.
TEST_F(ActionTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int n = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&n] { ++n; })));
    TestHarness::step(4);
    EXPECT_EQ(n, 4);
}

TEST_F(ActionTest, SpawnRunsItsActionsSideBySide) {
    std::string log;
    node_->runAction(Spawn::create({Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { log += "a"; })}),
                                    Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { log += "b"; })}),
                                    MoveBy::create(0.3f, Point(30, 0))}));
    // At 0.15 s the 0.1 s branch has fired, the 0.3 s branch has not, and the move is at half its
    // way, 15. The spawn ends with its longest branches at 0.3 s.
    TestHarness::step(1, 0.15f);
    EXPECT_EQ(log, "a");
    EXPECT_NEAR(node_->getPositionX(), 15, 1e-3);
    TestHarness::step(1, 0.15f);
    EXPECT_EQ(log, "ab");
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST(Easing, CurvesKeepTheirEndPoints) {
    auto* inOut = EaseInOut::create(DelayTime::create(1), 2);
    auto* elastic = EaseElasticOut::create(DelayTime::create(1), 0.02f);
    for (ActionEase* e : {static_cast<ActionEase*>(inOut), static_cast<ActionEase*>(elastic)}) {
        EXPECT_FLOAT_EQ(e->ease(0), 0);
        EXPECT_FLOAT_EQ(e->ease(1), 1);
    }
    // Rate 2 squares each half of the curve: 0.25 gives (2 * 0.25)^2 / 2 = 0.125, and 0.75 mirrors
    // it as 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(inOut->ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(inOut->ease(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(inOut->ease(0.75f), 0.875f);
    // Rate 1 is the straight line the picker snap wraps its elastic move in.
    EXPECT_FLOAT_EQ(EaseInOut::create(DelayTime::create(1), 1)->ease(0.3f), 0.3f);
    float highest = 0;
    // The end points are left out, as they are fixed at 0 and 1; a value above 1 has to come from
    // the swing in between.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, elastic->ease(static_cast<float>(i) / 100));
    EXPECT_GT(highest, 1.0f) << "elastic-out overshoots";
    // The swing decays as 2^(-10 t).
    for (float t : {0.3f, 0.5f, 0.9f})
        EXPECT_LE(std::fabs(elastic->ease(t) - 1.0f), std::pow(2.0f, -10 * t) + 1e-6f) << "t = " << t;
    // This test has no fixture and runs no frames, so it empties the pool of the actions it
    // created itself.
    AutoreleasePool::shared().drain();
}

TEST_F(ActionTest, EasedMoveEndsOnTarget) {
    node_->runAction(EaseInOut::create(EaseElasticOut::create(MoveTo::create(0.4f, Point(0, 100)), 0.02f), 1));
    TestHarness::step(1, 0.2f);
    // Half time gives t = 0.5, and the outer easing at rate 1 leaves it so. The swing is then at
    // most 2^-5 of the distance, 3.125 either side of 100.
    EXPECT_NEAR(node_->getPositionY(), 100, 100 * std::pow(2.0f, -5.0f) + 1e-3f);
    TestHarness::step(1, 0.2f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 100);
}

TEST_F(ActionTest, ActionsOfANodeOffTheStageWaitUntilItEnters) {
    // No parent holds this node, so the test has to keep it alive itself while it is off the
    // stage.
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(0.1f, Point(10, 0)));
    TestHarness::step(10);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene_->addChild(loose.get());
    TestHarness::step(10);
    EXPECT_NEAR(loose->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, RemovalWithoutCleanupPausesAndKeepsActions) {
    node_->runAction(MoveBy::create(1, Point(100, 0)));
    TestHarness::step(1, 0.5f);
    // Removal drops the scene's reference, so the test holds one across the gap and gives it back
    // once the scene has the node again.
    node_->retain();
    node_->removeFromParentAndCleanup(false);
    // Two seconds pass off the stage and must not count: the move stays at 50 and needs its
    // remaining 0.5 s after the return.
    TestHarness::step(4, 0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    scene_->addChild(node_);
    node_->release();
    TestHarness::step(1, 0.5f);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
}

TEST_F(ActionTest, PauseStopsActionsAndUpdatesUntilResumed) {
    node_->runAction(MoveBy::create(1, Point(100, 0)));
    node_->pauseSchedulerAndActions();
    TestHarness::step(10);
    EXPECT_EQ(node_->getPositionX(), 0);
    node_->resumeSchedulerAndActions();
    // Time spent paused is not made up for: 0.5 s after the resume the move is at 50, half its
    // way.
    TestHarness::step(1, 0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
}

// The reverse order of the test above: here the node is already paused when the action is added,
// and the action has to take over that state.
TEST_F(ActionTest, ActionsRunOnAPausedNodeWaitForItsResume) {
    node_->pauseSchedulerAndActions();
    node_->runAction(MoveBy::create(0.5f, Point(10, 0)));
    TestHarness::step(5);
    EXPECT_EQ(node_->getPositionX(), 0);
    node_->resumeSchedulerAndActions();
    TestHarness::step(1, 0.5f);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelay) {
    Texture2D* sheet = Texture2D::create("sheet.png", 128, 32);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(sheet, Rect(32.0f * i, 0, 32, 32)));
    Sprite* sprite = Sprite::createWithSpriteFrame(frames[0]);
    scene_->addChild(sprite);
    auto* animation = Animation::create(frames, 0.2f);
    animation->setRestoreOriginalFrame(true);
    // Shows a 16 x 16 picture that is not one of the animation's frames, so that restoring it at
    // the end can be told apart from stopping on some frame.
    sprite->setDisplayFrame(SpriteFrame::create(sheet, Rect(0, 0, 16, 16)));
    sprite->runAction(Animate::create(animation));
    const float expectedX[] = {0, 32, 64, 96};
    for (int i = 0; i < 4; ++i) {
        // The first step is half a delay, so the checks fall at 0.1, 0.3, 0.5 and 0.7 s, in the
        // middle of each 0.2 s frame, where rounding can't tip the choice. The step after the loop
        // reaches 0.9 s, past the 0.8 s total.
        TestHarness::step(1, i == 0 ? 0.1f : 0.2f);
        EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, expectedX[i]) << "after step " << i;
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, 32);
    }
    TestHarness::step(1, 0.2f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 16)) << "restores the frame shown before";
}

}  // namespace
