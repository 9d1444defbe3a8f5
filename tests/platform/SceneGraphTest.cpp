/*
 * Checks the node tree: child order, ownership, coordinate transforms, inherited opacity and
 * colour, life-cycle hooks and lookup by tag or name. The fixture starts a scene and steps one
 * frame of zero time, so a node added to it afterwards enters at once. Nodes that record their
 * hooks write to one shared list, which the fixture empties and the tests clear between phases to
 * compare exact sequences. Nodes made through create belong to the autorelease pool at first, so
 * tests that drain it or step frames need a parent or a RefPtr to keep them.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/base/Log.h"
#include "platform/scene/Layer.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TransitionFade.h"

using namespace platform;

namespace {

// Shared by all hook nodes, so one list shows the order of calls across a whole subtree.
std::vector<std::string> gHooks;

/// Records its life-cycle hooks.
class HookNode : public Node {
public:
    static HookNode* create(std::string name) {
        auto* n = new HookNode(std::move(name));
        n->autorelease();
        return n;
    }
    // Like the other hooks, records before calling the base, which passes the call on to the
    // children; a parent therefore appears ahead of its child in the list.
    void onEnter() override {
        gHooks.push_back(name_ + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        gHooks.push_back(name_ + ":entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        gHooks.push_back(name_ + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        gHooks.push_back(name_ + ":cleanup");
        Node::cleanup();
    }

private:
    explicit HookNode(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

class SceneGraphTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gHooks.clear();
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        TestHarness::step(1, 0);
    }
    std::vector<int> childTags(const Node* n) {
        std::vector<int> tags;
        for (auto& c : n->getChildren()) tags.push_back(c->getTag());
        return tags;
    }
    Scene* scene_ = nullptr;
};

TEST_F(SceneGraphTest, ChildrenAreOrderedByZThenByArrival) {
    Node* root = Node::create();
    // The second argument is the z order and the third the tag. Z values 5, -1, 5, 0 for tags 1 to
    // 4 sort to 2, 4, 1, 3, with tag 1 ahead of 3 because it came first.
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), -1, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), 0, 4);
    EXPECT_EQ(childTags(root), (std::vector<int>{2, 4, 1, 3}));
    root->getChildByTag(2)->setZOrder(5);
    EXPECT_EQ(childTags(root), (std::vector<int>{4, 1, 3, 2})) << "re-ordered child goes last among equals";
    root->reorderChild(root->getChildByTag(3), -7);
    EXPECT_EQ(childTags(root), (std::vector<int>{3, 4, 1, 2}));
    root->removeChildByTag(4);
    EXPECT_EQ(childTags(root), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(SceneGraphTest, AddChildRefusesSecondParentsCyclesAndNull) {
    std::vector<std::string> errors;
    // The sink captures a local vector, so it must be taken out before the test returns.
    Log::setSink([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // With a above b above c, this would close a ring, and walks up or down the tree would never
    // end.
    c->addChild(a);
    EXPECT_EQ(a->getParent(), nullptr) << "a node never becomes its own descendant";
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    scene_->addChild(c);
    EXPECT_EQ(c->getParent(), b) << "a child with a parent is not moved";
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    Log::setSink(nullptr);
    EXPECT_EQ(errors.size(), 4u) << "each refusal is reported, none aborts";
}

TEST_F(SceneGraphTest, ParentsRetainChildrenAndReleaseThemOnRemoval) {
    Node* child = Node::create();
    RefPtr<Node> watch(child);
    scene_->addChild(child);
    AutoreleasePool::shared().drain();
    // The pool's reference is gone after the drain, so the scene and the RefPtr make up the count
    // of 2. Removal then takes away only the scene's share.
    EXPECT_EQ(child->getReferenceCount(), 2u) << "parent and this test";
    scene_->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

struct AnchorCase {
    const char* name;
    bool layer;
    Point anchor;
    Point position;
    Size size;
    Point expectedWorldOrigin;
};

class AnchorRules : public SceneGraphTest, public ::testing::WithParamInterface<AnchorCase> {};

// Sprites and plain nodes place their anchor at their position; layers place their lower-left corner.
TEST_P(AnchorRules, PositionMeansAnchorOrLowerLeft) {
    const AnchorCase c = GetParam();
    // The casts give both branches of the conditional one common type, Node*.
    Node* n = c.layer ? static_cast<Node*>(Layer::create()) : static_cast<Node*>(Sprite::create());
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    scene_->addChild(n);
    const Point origin = n->convertToWorldSpace(Point());
    EXPECT_NEAR(origin.x, c.expectedWorldOrigin.x, 1e-4);
    EXPECT_NEAR(origin.y, c.expectedWorldOrigin.y, 1e-4);
}

// The expected origin is position minus anchor times size: 100 - 0.5 × 40 = 80 and 100 - 0.5 × 20
// = 90 for the centred sprite, 305 - 50 = 255 for the right-anchored one. The layer stays at its
// position whatever its anchor.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnchorRules,
    ::testing::Values(AnchorCase{"SpriteCentre", false, {0.5f, 0.5f}, {100, 100}, {40, 20}, {80, 90}},
                      AnchorCase{"SpriteBottomLeft", false, {0, 0}, {100, 100}, {40, 20}, {100, 100}},
                      AnchorCase{"LabelLikeRightBottom", false, {1, 0}, {305, 60}, {50, 24}, {255, 60}},
                      AnchorCase{"LayerIgnoresAnchor", true, {0.5f, 0.5f}, {-160, -240}, {320, 480}, {-160, -240}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGraphTest, CentredModalLayerWithHalfSizeOffsetDimmerCoversTheScreen) {
    Layer* modal = Layer::create();
    modal->setPosition(160, 240);
    scene_->addChild(modal);
    LayerColor* dimmer = LayerColor::create(Color4B(0, 0, 0, 100), 320, 480);
    // The modal's origin is at (160, 240), the middle of the screen, so this offset brings the
    // dimmer's lower-left corner to (0, 0). If layers honoured a centre anchor, it would be
    // displaced by half a screen.
    dimmer->setPosition(-160, -240);
    modal->addChild(dimmer, -1);
    const Rect onScreen = dimmer->getNodeToWorldTransform().apply(Rect(Point(), dimmer->getContentSize()));
    EXPECT_EQ(onScreen, Rect(0, 0, 320, 480));
}

TEST_F(SceneGraphTest, RotationAndScaleHappenAboutTheAnchor) {
    Sprite* seg = Sprite::create();
    seg->setContentSize(Size(100, 6));
    // The anchor is (0, 3) in the node's own points, the middle of its left edge, and that point
    // stays at (50, 50) however the node turns or grows.
    seg->setAnchorPoint(Point(0, 0.5f));
    seg->setPosition(50, 50);
    seg->setRotation(90);
    scene_->addChild(seg);
    // Clockwise by 90: the segment's far end points down.
    const Point end = seg->convertToWorldSpace(Point(100, 3));
    // The far end lies 100 from the anchor; pointing down, it lands at 50 - 100 = -50.
    EXPECT_NEAR(end.x, 50, 1e-4);
    EXPECT_NEAR(end.y, -50, 1e-4);
    const Point anchor = seg->convertToWorldSpace(seg->getAnchorPointInPoints());
    EXPECT_NEAR(anchor.x, 50, 1e-4);
    EXPECT_NEAR(anchor.y, 50, 1e-4);
    seg->setRotation(0);
    seg->setScaleX(2);
    // Doubling the x scale puts the far end at 50 + 2 × 100 = 250. The height is unscaled, so the
    // box starts at 50 - 3 = 47.
    EXPECT_NEAR(seg->convertToWorldSpace(Point(100, 3)).x, 250, 1e-4);
    EXPECT_EQ(seg->getBoundingBox(), Rect(50, 47, 200, 6));
}

TEST_F(SceneGraphTest, WorldAndNodeSpaceConvertBothWays) {
    Node* outer = Node::create();
    outer->setPosition(30, 40);
    outer->setScale(0.5f);
    outer->setRotation(30);
    Node* inner = Node::create();
    inner->setPosition(10, -5);
    // A negative, uneven scale under a rotated and scaled parent means the way back needs a true
    // inverse of the whole chain, not just subtracted positions.
    inner->setScaleY(-2);
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Point(0.5f, 0.5f));
    outer->addChild(inner);
    scene_->addChild(outer);
    for (const Point p : {Point(0, 0), Point(3, 7), Point(-20, 100)}) {
        const Point back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
        // The AR pair measures from the anchor, here (5, 5) in the node, so both directions must
        // apply the same shift.
        const Point ar = inner->convertToNodeSpaceAR(inner->convertToWorldSpaceAR(p));
        EXPECT_NEAR(ar.x, p.x, 1e-3);
        EXPECT_NEAR(ar.y, p.y, 1e-3);
    }
}

TEST_F(SceneGraphTest, ZeroScaleDoesNotPoisonConversions) {
    Node* n = Node::create();
    n->setScale(0);
    scene_->addChild(n);
    // A zero scale has no inverse. The test fixes no particular answer, only that neither
    // coordinate is NaN.
    const Point p = n->convertToNodeSpace(Point(10, 10));
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

TEST_F(SceneGraphTest, OpacityAndColourCascadeOnlyThroughCascadingParents) {
    Node* plain = Node::create();
    plain->setOpacity(128);
    Sprite* a = Sprite::create();
    plain->addChild(a);
    // The parent's 128 is ignored until cascading is switched on, so the child still shows at full
    // opacity.
    EXPECT_EQ(a->getDisplayedOpacity(), 255);
    plain->setCascadeOpacityEnabled(true);
    plain->setCascadeColorEnabled(true);
    plain->setColor(Color3B(255, 0, 128));
    a->setOpacity(128);
    // The two opacities multiply: 128 × 128 / 255 is about 64.
    EXPECT_EQ(a->getDisplayedOpacity(), 64);
    EXPECT_EQ(a->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(a->getOpacity(), 128) << "own value unchanged";
}

TEST_F(SceneGraphTest, EnterAndExitReachTheWholeSubtreeOnce) {
    HookNode* parent = HookNode::create("p");
    parent->addChild(HookNode::create("c"));
    EXPECT_TRUE(gHooks.empty()) << "nothing runs off stage";
    scene_->addChild(parent);
    // The whole subtree enters before the first node is told that entering has finished.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    gHooks.clear();
    // Passing false takes the subtree off stage without cleanup, which is why only exit hooks
    // follow.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"p:exit", "c:exit"}));
    gHooks.clear();
    // The scene has let go of the node, so this reference must exist before the pool drains or the
    // node would be freed.
    RefPtr<Node> keep(parent);
    AutoreleasePool::shared().drain();
    scene_->addChild(parent);
    scene_->removeChild(parent, true);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered", "p:exit", "c:exit",
                                                "p:cleanup", "c:cleanup"}));
}

// Screens and widgets register listeners in these hooks, so each must come once per entering even
// when a child joins a parent that is entering: from the parent's own enter, or during a fade.
TEST_F(SceneGraphTest, AChildAddedWhileItsParentEntersHearsEachHookOnce) {
    struct Builder : Node {
        void onEnter() override {
            Node::onEnter();
            // At this point the builder has entered but has not yet had its finished hook, so the
            // late child could be told twice: on being added, and again through its parent.
            addChild(HookNode::create("late"));
        }
    };
    auto* builder = new Builder();
    builder->autorelease();
    scene_->addChild(builder);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"late:enter", "late:entered"}));

    gHooks.clear();
    Scene* next = Scene::create();
    Director::getInstance().replaceScene(TransitionFade::create(0.5f, next));
    // One step of 0.1 is inside the 0.5 second fade, so the next child joins while the scene is
    // still coming in. The ten steps after it run past the end of the fade.
    TestHarness::step(1, 0.1f);
    next->addChild(HookNode::create("fading"));
    TestHarness::step(10, 0.1f);
    // An assertion, because the lines below rely on the fade having handed over to the new scene.
    ASSERT_EQ(Director::getInstance().getRunningScene(), next);
    EXPECT_EQ(std::count(gHooks.begin(), gHooks.end(), "fading:entered"), 1);
    EXPECT_EQ(std::count(gHooks.begin(), gHooks.end(), "late:exit"), 1);

    // Leaving and entering again gives the hooks again, once.
    gHooks.clear();
    HookNode* fading = dyncast<HookNode>(next->getChildren()[0].get());
    // Frames have passed since the node was created, so the scene may be its only owner; this
    // keeps it alive between removal and adding again.
    RefPtr<Node> keep(fading);
    fading->removeFromParentAndCleanup(false);
    next->addChild(fading);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"fading:exit", "fading:enter", "fading:entered"}));
}

TEST_F(SceneGraphTest, NodeRemovingItselfFromItsOwnUpdateIsSafe) {
    struct SelfRemover : Node {
        void update(float) override { removeFromParentAndCleanup(true); }
    };
    auto* n = new SelfRemover();
    scene_->addChild(n);
    // Leaves the scene as the only owner, so the removal inside update drops the last lasting
    // reference while the node's own method is still running.
    n->release();
    n->scheduleUpdate();
    // The second frame shows that the removed node is not updated again.
    TestHarness::step(2);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(SceneGraphTest, BoundNamesAndTagPathsFindNodes) {
    Node* first = Node::create();
    Node* grand = Node::create();
    grand->setName("okButton");
    first->addChild(grand, 0, 1);
    scene_->addChild(first, 0, 100);
    scene_->addChild(Node::create(), 0, 5);
    // Each tag picks a direct child of the node found before: 100 below the scene, then 1 below
    // that. A step that matches nothing or is not a number gives null.
    EXPECT_EQ(TestHarness::findByTagPath(scene_, {100, 1}), grand);
    EXPECT_EQ(TestHarness::findByTagPath(scene_, "100/1"), grand);
    EXPECT_EQ(TestHarness::findByTagPath(scene_, "100/2"), nullptr);
    EXPECT_EQ(TestHarness::findByTagPath(scene_, "100/x"), nullptr);
    // The name search goes deeper than direct children, as the button is a grandchild of the
    // scene.
    EXPECT_EQ(TestHarness::findByName(scene_, "okButton"), grand);
    EXPECT_EQ(TestHarness::findByName(scene_, "missing"), nullptr);
    EXPECT_EQ(first->getChildByName("okButton"), grand);
}

}  // namespace
