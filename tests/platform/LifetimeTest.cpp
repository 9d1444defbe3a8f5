/*
 * Counts destructor calls to pin down when nodes and scenes die under touches, endless actions and
 * scene changes. The fixture zeroes the shared counters before each test and puts a running scene
 * on stage. Tests then hand ownership to a parent or the director, step frames, and compare the
 * count.
 */
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

int gDestroyed = 0;

/// A full-screen modal box: claims every touch and, when tapped, closes and opens its successor.
class Box : public Layer {
public:
    static Box* create(int number, int remaining) {
        // The reference from new goes to the autorelease pool, so once the pool drains the box
        // lives only through the parent that added it.
        auto* b = new Box(number, remaining);
        b->autorelease();
        return b;
    }
    ~Box() override { ++gDestroyed; }
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override {
        taps.push_back(number_);
        // Read before the removal, which clears the parent link. The box's own fields are still
        // read afterwards, so it has to outlive this handler even though its parent has let go.
        Node* parent = getParent();
        removeFromParentAndCleanup(true);
        if (remaining_ > 0) parent->addChild(Box::create(number_ + 1, remaining_ - 1), 990);
    }
    static std::vector<int> taps;

private:
    Box(int number, int remaining) : number_(number), remaining_(remaining) {
        setTouchPriority(-1000);
        setTouchEnabled(true);
    }
    int number_;
    int remaining_;
};
std::vector<int> Box::taps;

struct Counted : Node {
    ~Counted() override { ++gDestroyed; }
};

struct CountedScene : Scene {
    ~CountedScene() override { ++gDestroyed; }
};

class LifetimeTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gDestroyed = 0;
        Box::taps.clear();
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        TestHarness::step();
    }
    Scene* scene_ = nullptr;
};

TEST_F(LifetimeTest, BoxesReplacingThemselvesDuringTouchesAreFreedInTurn) {
    scene_->addChild(Box::create(1, 2), 990);
    // Box 1 with 2 remaining opens box 2 with 1, which opens box 3 with 0. The fourth tap finds no
    // box and must change nothing.
    for (int i = 0; i < 4; ++i) {
        TestHarness::tapAt(Point(100, 100), i);
        TestHarness::step();
    }
    EXPECT_EQ(Box::taps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gDestroyed, 3);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(Director::getInstance().getTouchDispatcher().getDelegateCount(), 0u);
}

TEST_F(LifetimeTest, ReplacedSceneIsFreedByTheEndOfTheSwitchFrame) {
    auto* old = new CountedScene();
    old->addChild(new Counted());
    old->getChildren()[0]->release();
    old->getChildren()[0]->runAction(RepeatForever::create(DelayTime::create(1)));
    Director::getInstance().replaceScene(old);
    // Released only after replaceScene, when the director has taken over the scene. The child was
    // released above in the same way, leaving its parent as owner.
    old->release();
    TestHarness::step();
    Director::getInstance().replaceScene(Scene::create());
    TestHarness::step();
    EXPECT_EQ(gDestroyed, 2) << "the scene and its child with a never-ending action";
}

TEST_F(LifetimeTest, NodeWithEndlessActionsIsFreedWhenRemovedWithCleanup) {
    auto* n = new Counted();
    scene_->addChild(n);
    n->release();
    // This action never finishes by itself, so only the cleanup can stop it.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([] {})})));
    TestHarness::step(3);
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(gDestroyed, 0) << "freed at the end of the frame, not inside the call";
    TestHarness::step();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(LifetimeTest, ButtonHandlerReplacingTheSceneIsSafe) {
    ControlButton* b = ControlButton::create("Go", "Arial", 12);
    b->setPreferredSize(Size(50, 50));
    b->setPosition(100, 100);
    scene_->addChild(b);
    b->addTargetWithActionForControlEvents(
        nullptr, [](Ref*, ControlEvent) { Director::getInstance().replaceScene(Scene::create()); },
        ControlEvent::TouchUpInside);
    TestHarness::tapAt(Point(100, 100));
    TestHarness::step();
    // The old scene may already be freed, so its pointer is only compared, not followed.
    EXPECT_NE(Director::getInstance().getRunningScene(), scene_);
}

}  // namespace
