#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/Repeat.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionFade.h"

using namespace platform;

namespace {

using FrameRobustnessTest = PlatformSceneTest;

// A step shorter than any frame must not keep one frame from ending; the loop still goes on in
// later frames.
TEST_F(FrameRobustnessTest, RepeatForeverOfAVanishingDelayEndsEveryFrame) {
    int runs = 0;
    Node* node = Node::create();
    scene_->addChild(node);
    const float tiny[] = {1e-10f, 1e-30f, 1e-45f};
    for (float d : tiny) {
        runs = 0;
        node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(d), CallFunc::create([&] { ++runs; })})));
        TestHarness::step(1, 0.5f);
        const int first = runs;
        EXPECT_GT(first, 0) << d;
        TestHarness::step(1, 0.5f);
        EXPECT_GT(runs, first) << "the loop goes on in the next frame; delay " << d;
        node->stopAllActions();
    }
    // A plain delay without a call back, the shape the fault was found with.
    node->runAction(RepeatForever::create(DelayTime::create(1e-10f)));
    TestHarness::step(3, 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Normal loops are not touched by the cap: a 0.1 s loop at 10 frames per second runs once per
// frame, a 0.01 s loop at 1 frame per second a hundred times.
TEST_F(FrameRobustnessTest, RepeatForeverKeepsItsCountForOrdinaryLoops) {
    int runs = 0;
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++runs; })})));
    TestHarness::step(10, 0.1f);
    EXPECT_EQ(runs, 10);
    node->stopAllActions();
    runs = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.01f), CallFunc::create([&] { ++runs; })})));
    TestHarness::step(1, 1.0f);
    EXPECT_EQ(runs, 100);
}

TEST_F(FrameRobustnessTest, ReplacingTheRunningSceneByItselfKeepsItRunning) {
    struct Counting : Layer {
        void update(float) override { ++updates; }
        bool onTouchBegan(Touch*) override {
            ++touches;
            return true;
        }
        int updates = 0;
        int touches = 0;
    };
    RefPtr<Counting> layer = makeRef<Counting>();
    layer->setTouchEnabled(true);
    layer->scheduleUpdate();
    scene_->addChild(layer.get());
    Director& director = Director::getInstance();
    // Plain, through a fade, and a fade asked for while another fade into the same scene runs.
    for (int how = 0; how < 3; ++how) {
        if (how == 0) director.replaceScene(scene_);
        if (how >= 1) director.replaceScene(TransitionFade::create(0.5f, scene_));
        if (how == 2) {
            TestHarness::step();
            director.replaceScene(TransitionFade::create(0.5f, scene_));
        }
        TestHarness::stepSeconds(1.0);
        EXPECT_EQ(director.getRunningScene(), scene_) << how;
        EXPECT_TRUE(scene_->isRunning()) << how;
        const int updates = layer->updates;
        TestHarness::step(2);
        EXPECT_EQ(layer->updates, updates + 2) << "the scene still gets its updates; case " << how;
        const int touches = layer->touches;
        TestHarness::tapAt(Point(10, 10));
        EXPECT_EQ(layer->touches, touches + 1) << "and its touches; case " << how;
    }
}

// A call back that stops its own sequence and runs it again starts it from its first step, in the
// next frame.
TEST_F(FrameRobustnessTest, ASequenceRestartedFromItsOwnCallBackStartsAtItsFirstStep) {
    std::vector<std::string> log;
    Node* node = Node::create();
    scene_->addChild(node);
    RefPtr<Sequence> sequence;
    bool restarted = false;
    sequence = Sequence::create({CallFunc::create([&] { log.push_back("first"); }), CallFunc::create([&] {
                                     log.push_back("second");
                                     if (restarted) return;
                                     restarted = true;
                                     node->stopAction(sequence.get());
                                     node->runAction(sequence.get());
                                 }),
                                 CallFunc::create([&] { log.push_back("third"); })});
    node->runAction(sequence.get());
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second", "third"}));
}

// The same restart through the other composites: a repeat and a spawn.
TEST_F(FrameRobustnessTest, CompositesRestartedFromTheirOwnCallBackStartOver) {
    Node* node = Node::create();
    scene_->addChild(node);
    int calls = 0;
    RefPtr<Repeat> repeat;
    repeat = Repeat::create(CallFunc::create([&] {
                                if (++calls == 2) {
                                    node->stopAction(repeat.get());
                                    node->runAction(repeat.get());
                                }
                            }),
                            3);
    node->runAction(repeat.get());
    TestHarness::step();
    EXPECT_EQ(calls, 2) << "the restarted repeat waits for the next frame";
    TestHarness::step();
    EXPECT_EQ(calls, 5) << "and then runs all three of its runs";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    std::vector<std::string> log;
    RefPtr<Spawn> spawn;
    spawn = Spawn::create({CallFunc::create([&] {
                               log.push_back("a");
                               if (log.size() == 1) {
                                   node->stopAction(spawn.get());
                                   node->runAction(spawn.get());
                               }
                           }),
                           CallFunc::create([&] { log.push_back("b"); })});
    node->runAction(spawn.get());
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

// Actions run during a frame first run in the next frame, whichever node they are on.
TEST_F(FrameRobustnessTest, AnActionStartedOnALaterNodeWaitsForTheNextFrame) {
    Node* early = Node::create();
    Node* late = Node::create();
    scene_->addChild(early);
    scene_->addChild(late);
    std::vector<std::string> log;
    // Both nodes get an action now, so `late` comes after `early` in the frame.
    early->runAction(DelayTime::create(10));
    late->runAction(DelayTime::create(10));
    early->runAction(CallFunc::create([&] {
        log.push_back("early");
        late->runAction(CallFunc::create([&] { log.push_back("late"); }));
    }));
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    TestHarness::step();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
}

}  // namespace
