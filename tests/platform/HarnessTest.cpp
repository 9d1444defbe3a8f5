/*
 * Checks the tools the other tests rely on: the text dump of the running scene, the settable clock
 * and the simulated touches. Each case builds a small tree, steps the director so that the scene
 * is running, and then compares the dump or a counter with values worked out by hand. Wall-clock
 * time and frame time are separate, so a test has to move each of them itself.
 */
#include <string>

#include "PlatformFixture.h"
#include "platform/base/Clock.h"
#include "platform/actions/DelayTime.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionFade.h"

using namespace platform;

namespace {

using HarnessTest = PlatformTest;

TEST_F(HarnessTest, DumpListsTheVisibleTreeInDrawOrder) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    TestHarness::step();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 100), 320, 480);
    scene->addChild(dim, 100, 990);
    Label* text = Label::createWithTTF("Hi \"you\"", "Arial", 10);
    text->setName("message");
    // With the anchor at the right edge, the 40 wide label at x 305 starts at 305 - 40 = 265, the
    // world position expected below.
    text->setAnchorPoint(Point(1, 0));
    text->setPosition(305, 60);
    text->setColor(Color3B(255, 0, 0));
    scene->addChild(text, 101);
    // Added last but with the lowest z of the three. It is absent from the plain dump and appears
    // only when hidden nodes are asked for; centred on (0, 0), its 8 x 8 area starts at (-4, -4).
    Sprite* hidden = Sprite::createWithTexture(Texture2D::create("x.png", 8, 8));
    hidden->setVisible(false);
    scene->addChild(hidden, 5);
    auto* wait = DelayTime::create(5);
    wait->setTag(2);
    // No step follows, so the action is still running when the dump lists it by its tag, 2.
    text->runAction(wait);
    const std::string expected =
        "Scene [platform::Scene] tag=-1 z=0 world=(0,0) size=(320x480) anchor=(0.5,0.5) scale=(1,1) rot=0 "
        "opacity=255 color=(255,255,255)\n"
        "  LayerColor [platform::LayerColor] tag=990 z=100 world=(0,0) size=(320x480) anchor=(0.5,0.5) "
        "scale=(1,1) rot=0 opacity=100 color=(0,0,0)\n"
        "  Label [platform::Label] name=message tag=-1 z=101 world=(265,60) size=(40x12) anchor=(1,0) "
        "scale=(1,1) rot=0 opacity=255 color=(255,0,0) text=\"Hi \\\"you\\\"\" font=\"Arial\" actions=[2]\n";
    EXPECT_EQ(TestHarness::dumpRunningScene(), expected);
    const std::string all = TestHarness::dumpRunningScene(true);
    EXPECT_NE(all.find("  Sprite [platform::Sprite] tag=-1 z=5 world=(-4,-4) size=(8x8) anchor=(0.5,0.5) scale=(1,1) "
                       "rot=0 hidden opacity=255 color=(255,255,255) texture=\"x.png\"\n"),
              std::string::npos)
        << all;
}

TEST_F(HarnessTest, ClockMovesWithoutFramesAndFramesDoNotMoveTheClock) {
    Clock::setUnixTime(1700000000);
    const std::uint64_t frames = Director::getInstance().getTotalFrames();
    TestHarness::advanceClock(86400);
    EXPECT_EQ(Clock::unixTime(), 1700086400);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames);
    TestHarness::stepSeconds(2.0);
    EXPECT_EQ(Clock::unixTime(), 1700086400);
    // The clock setting is global, so the real time source is put back for the tests that follow.
    Clock::useSystemClock();
}

// The layer adds up frame time while the touch is down, so the total shows how long the hold
// lasted in frames. It may exceed 2 s by one frame of 1/60 s but must not fall short, apart from
// rounding.
TEST_F(HarnessTest, HoldKeepsTheTouchDownForTheGivenTime) {
    struct Holder : Layer {
        bool onTouchBegan(Touch*) override {
            down = true;
            return true;
        }
        void onTouchEnded(Touch*) override { down = false; }
        void update(float dt) override {
            if (down) held += dt;
        }
        bool down = false;
        float held = 0;
    };
    Scene* scene = Scene::create();
    auto* h = new Holder();
    h->setTouchEnabled(true);
    scene->addChild(h);
    // Gives up the reference from new; the scene keeps its child alive, so the raw pointer stays
    // usable.
    h->release();
    h->scheduleUpdate();
    Director::getInstance().runWithScene(scene);
    TestHarness::step();
    TestHarness::hold(Point(10, 10), 2.0);
    EXPECT_FALSE(h->down);
    EXPECT_NEAR(h->held, 2.0f, 1.0f / 60 + 1e-4);
    EXPECT_GE(h->held, 2.0f - 1e-4);
}

// The two scenes differ only in their child's tag, 1 for the outgoing and 2 for the incoming one,
// so the dump reveals which is shown.
TEST_F(HarnessTest, DumpOfAFadeShowsTheSceneOnScreen) {
    Scene* out = Scene::create();
    out->addChild(Node::create(), 0, 1);
    Director::getInstance().runWithScene(out);
    TestHarness::step();
    Scene* in = Scene::create();
    in->addChild(Node::create(), 0, 2);
    Director::getInstance().replaceScene(TransitionFade::create(1, in));
    // A quarter of a 1 s fade is half of the way to full cover: 0.5 * 255 = 127.5, shown as 128.
    // The outgoing scene is still the one on screen.
    TestHarness::step(1, 0.25f);
    std::string d = TestHarness::dumpRunningScene();
    EXPECT_EQ(d.rfind("TransitionFade [platform::TransitionFade]", 0), 0u) << d;
    EXPECT_NE(d.find("fade=128"), std::string::npos) << d;
    EXPECT_NE(d.find("    Node [platform::Node] tag=1 "), std::string::npos) << d;
    EXPECT_EQ(d.find("tag=2 "), std::string::npos) << d;
    // Brings the fade to 0.75 s, past the change at 0.5 s, so the incoming child is now listed.
    TestHarness::step(1, 0.5f);
    d = TestHarness::dumpRunningScene();
    EXPECT_NE(d.find("    Node [platform::Node] tag=2 "), std::string::npos) << d;
}

}  // namespace
