/*
 * Tests a scroll view through simulated fingers and direct calls: how far its content may move,
 * how pinching zooms it, which touches it claims and which screen area it covers. The fixture
 * places a 300 × 200 view at (10, 50) with content 600 high and bouncing off, and most tests alter
 * that setup before acting. The offset is the position of the content's container within the view,
 * so scrolling towards the top of the content makes it negative. Parameterised cases share one
 * body and differ only in numbers.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/ScrollViewDelegate.h"

using namespace platform;

namespace {

struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class ScrollViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        TestHarness::step(1, 0);
        view_ = ScrollView::create(Size(300, 200));
        view_->setPosition(10, 50);
        // Equal widths leave no sideways travel, and the vertical offset can run from 200 - 600 =
        // -400 to 0.
        view_->setContentSize(Size(300, 600));
        view_->setBounceable(false);
        scene_->addChild(view_);
    }
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
};

struct ClampCase {
    const char* name;
    Point start;
    Point drag;
    Point expected;
};

class OffsetClamp : public ScrollViewTest, public ::testing::WithParamInterface<ClampCase> {};

// Without bounce the container always covers the view: offsets stay within [view − content, 0].
TEST_P(OffsetClamp, DragsAndSetsStayInsideTheContent) {
    const ClampCase c = GetParam();
    view_->setContentOffset(c.start);
    // Lies inside the view, which spans 10 to 310 across and 50 to 250 up, so the drag is claimed.
    const Point from(160, 150);
    TestHarness::drag(from, from + c.drag, 5);
    EXPECT_EQ(view_->getContentOffset(), c.expected);
}

// The sums before limiting are -100 + 150 = 50, held at 0, and -300 - 140 = -440, held at -400.
// The last case drags by nothing, so it checks the limit on a directly set offset of -900.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetClamp,
                         ::testing::Values(ClampCase{"DownWithinRange", {0, 0}, {0, -100}, {0, -100}},
                                           ClampCase{"UpPastTheBottomEdge", {0, -100}, {0, 150}, {0, 0}},
                                           ClampCase{"DownPastTheTopEdge", {0, -300}, {0, -140}, {0, -400}},
                                           ClampCase{"SidewaysWithEqualWidths", {0, -50}, {40, 0}, {0, -50}},
                                           ClampCase{"SetBeyondTheEndIsClamped", {0, -900}, {0, 0}, {0, -400}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, SmallerContentStaysInsideTheView) {
    view_->setContentSize(Size(100, 50));
    view_->setContentOffset(Point(500, -20));
    // When the content is smaller, the range turns round: x may run from 0 to 300 - 100 = 200 and
    // y from 0 to 150. So 500 is held at 200 and -20 at 0.
    EXPECT_EQ(view_->getContentOffset(), Point(200, 0));
}

TEST_F(ScrollViewTest, BounceLetsADragPassTheEdgeUntilTheFingerLifts) {
    view_->setBounceable(true);
    const Point from(160, 150);
    TestHarness::touchDown(0, from);
    TestHarness::touchMove(0, from + Point(0, 60));
    EXPECT_EQ(view_->getContentOffset(), Point(0, 60));
    TestHarness::touchUp(0, from + Point(0, 60));
    // Zero is the upper limit, so the 60 dragged past it is given back when the finger lifts.
    EXPECT_EQ(view_->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, SubclassCanStopTheViewWhereTheFingerLeftIt) {
    // A custom view forgets the touch itself and clears the drag flags: no snap back.
    struct StayPut : ScrollView {
        // Does not call the base handler, so it must do the bookkeeping itself: a touch left in
        // the list would keep the view in its dragging state.
        void onTouchEnded(Touch* touch) override {
            if (!isVisible()) return;
            std::erase(touches_, touch);
            if (touches_.empty()) {
                dragging_ = false;
                touchMoved_ = false;
            }
        }
    };
    auto* custom = new StayPut();
    custom->setViewSize(Size(300, 200));
    custom->setContainer(nullptr);
    custom->setContentSize(Size(300, 600));
    custom->setBounceable(true);
    // The fixture's view covers the same spot and could claim the touch first.
    scene_->removeChild(view_);
    scene_->addChild(custom);
    custom->release();
    TestHarness::touchDown(0, Point(100, 100));
    TestHarness::touchMove(0, Point(100, 130));
    EXPECT_TRUE(custom->isDragging());
    EXPECT_TRUE(custom->isTouchMoved());
    TestHarness::touchUp(0, Point(100, 130));
    EXPECT_FALSE(custom->isDragging());
    EXPECT_FALSE(custom->isTouchMoved());
    // An offset of 30 is past the upper limit of 0 and stays there only because the override skips
    // the return to the edge.
    EXPECT_EQ(custom->getContentOffset(), Point(0, 30));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreNotClaimed) {
    auto& d = Director::getInstance().getTouchDispatcher();
    // At x = 5 the finger is left of the view, which starts at 10.
    TestHarness::touchDown(0, Point(5, 100));
    TestHarness::touchMove(0, Point(5, 0));
    EXPECT_FALSE(view_->isDragging());
    TestHarness::touchUp(0, Point(5, 0));
    // Hides the scene, not the view itself, so the view has to take its ancestors' visibility into
    // account.
    scene_->setVisible(false);
    TestHarness::touchDown(1, Point(100, 100));
    EXPECT_FALSE(view_->isDragging());
    TestHarness::touchUp(1, Point(100, 100));
    EXPECT_EQ(d.getActiveTouchCount(), 0u);
}

struct ZoomCase {
    const char* name;
    float minScale;
    float maxScale;
    float startDistance;
    float endDistance;
    float expected;
};

class ZoomLimits : public ScrollViewTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomLimits, PinchZoomStaysWithinTheLimits) {
    const ZoomCase c = GetParam();
    CountingDelegate delegate;
    // The delegate is a local object, so it is detached again at the end, before it goes out of
    // scope.
    view_->setDelegate(&delegate);
    view_->setContentSize(Size(1200, 1200));
    view_->setMinScale(c.minScale);
    view_->setMaxScale(c.maxScale);
    TestHarness::pinch(Point(160, 150), c.startDistance, c.endDistance, 6);
    EXPECT_FLOAT_EQ(view_->getZoomScale(), c.expected);
    // The capped case stays at scale 1, so no zoom callback is demanded there.
    if (c.expected != 1.0f) {
        EXPECT_GT(delegate.zooms, 0);
    }
    // Without bounce the zoomed container still covers the view.
    const Point o = view_->getContentOffset();
    // Even at the smallest scale, 0.5, the content is 600 × 600 and larger than the view, so the
    // lower limit stays below 0 on both axes.
    const Point lo = view_->minContainerOffset();
    EXPECT_GE(o.x, lo.x - 1e-3);
    EXPECT_LE(o.x, 1e-3);
    EXPECT_GE(o.y, lo.y - 1e-3);
    EXPECT_LE(o.y, 1e-3);
    view_->setDelegate(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomLimits,
                         ::testing::Values(ZoomCase{"MapInToMinimum", 0.75f, 1.0f, 100, 40, 0.75f},
                                           ZoomCase{"MapOutCapped", 0.75f, 1.0f, 100, 200, 1.0f},
                                           ZoomCase{"CityHalfway", 0.5f, 1.0f, 100, 80, 0.8f},
                                           ZoomCase{"CityToMinimum", 0.5f, 1.0f, 200, 20, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, ZoomKeepsThePointBetweenTheFingersStill) {
    view_->setContentSize(Size(1200, 1200));
    view_->setContentOffset(Point(-300, -300));
    view_->setMinScale(0.5f);
    view_->setMaxScale(1.0f);
    const Point centre(160, 150);
    // Taken before zooming, to follow the same spot of the content. It is (450, 400): the centre
    // is (150, 100) within the view, less the offset of -300. At 0.8 that spot is at (360, 320),
    // so the offset must become (-210, -220), well within the limits.
    const Point inContainer = view_->getContainer()->convertToNodeSpace(centre);
    view_->setZoomScaleAround(0.8f, centre);
    const Point after = view_->getContainer()->convertToWorldSpace(inContainer);
    EXPECT_NEAR(after.x, centre.x, 1e-3);
    EXPECT_NEAR(after.y, centre.y, 1e-3);
}

struct RectCase {
    const char* name;
    float parentScaleX;
    float parentScaleY;
    float viewScale;
    Rect expected;
};

class ViewRect : public ScrollViewTest, public ::testing::WithParamInterface<RectCase> {};

// The on-screen rectangle: world origin, view size times every scale on the way up; a negative
// scale flips that side.
TEST_P(ViewRect, ScalesOfTheViewAndItsAncestorsApply) {
    const RectCase c = GetParam();
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    holder->setScaleX(c.parentScaleX);
    holder->setScaleY(c.parentScaleY);
    scene_->removeChild(view_, false);
    RefPtr<ScrollView> keep(view_);
    // Clears the fixture's placement, so the view's origin coincides with the holder's at (100,
    // 100).
    view_->setPosition(0, 0);
    view_->setScale(c.viewScale);
    holder->addChild(view_);
    scene_->addChild(holder);
    EXPECT_EQ(view_->getViewRect(), c.expected);
    Rect clip;
    // The rectangle used for clipping must agree with the reported one, flipped sides included.
    EXPECT_TRUE(view_->getClippingRect(clip));
    EXPECT_EQ(clip, c.expected);
}

// Scales multiply along the chain: 300 × 2 × 0.5 = 300 wide and 200 × 1 × 0.5 = 100 high. With x
// flipped the view extends left from 100 to -200, and the rectangle is given with that left edge
// and a positive width.
INSTANTIATE_TEST_SUITE_P(Cases, ViewRect,
                         ::testing::Values(RectCase{"Plain", 1, 1, 1, {100, 100, 300, 200}},
                                           RectCase{"Half", 0.5f, 0.5f, 1, {100, 100, 150, 100}},
                                           RectCase{"NestedScales", 2, 1, 0.5f, {100, 100, 300, 100}},
                                           RectCase{"FlippedX", -1, 1, 1, {-200, 100, 300, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, NodeVisibilityFollowsTheOffset) {
    Node* item = Node::create();
    item->setContentSize(Size(50, 50));
    item->setPosition(0, 500);
    view_->getContainer()->addChild(item);
    EXPECT_FALSE(view_->isNodeVisible(item));
    // Moves the item from 500, above the 200-high view, down to 100 inside it.
    view_->setContentOffset(Point(0, -400));
    EXPECT_TRUE(view_->isNodeVisible(item));
}

TEST_F(ScrollViewTest, ReplacingTheContainerDropsTheOldOne) {
    // Keeps the old container alive after the view lets it go, so its parent link can still be
    // read.
    RefPtr<Node> old(view_->getContainer());
    Node* fresh = Node::create();
    view_->setContainer(fresh);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(view_->getContainer(), fresh);
    EXPECT_EQ(fresh->getParent(), view_);
    // With a zero anchor the container's position is its lower-left corner, which the offset
    // limits count on.
    EXPECT_EQ(fresh->getAnchorPoint(), Point());
}

}  // namespace
