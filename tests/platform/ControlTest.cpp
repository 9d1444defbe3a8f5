/*
 * Sends simulated touches to buttons, menus and a scroll view and checks which events come back,
 * in what order, and how the controls look meanwhile. The fixture places one button on a running
 * scene and records each of its events as a number; the tests then touch fixed screen points
 * chosen to lie inside or outside the button's area. The rest covers what a control falls back to
 * when a state has no title or background of its own, and what happens when handlers change or
 * remove the button during a touch.
 */
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/base/Values.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

// Supplies a scene whose only child is an 80 x 40 button, with a recorder bound to its events.
// Handlers that tests add later come on top of the recorder.
class ControlTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
        TestHarness::step(1, 0);
        button_ = ControlButton::create("OK", "Arial", 12);
        button_->setPreferredSize(Size(80, 40));
        button_->setPosition(100, 100);  // covers (60, 80) – (140, 120)
        scene_->addChild(button_);
        // One binding serves all eight events through an or-ed mask; the handler still gets the
        // single event that occurred, so events_ holds one bit value per entry, in order of
        // arrival.
        button_->addTargetWithActionForControlEvents(
            nullptr, [this](Ref*, ControlEvent e) { events_.push_back(static_cast<int>(e)); },
            ControlEvent::TouchDown | ControlEvent::DragInside | ControlEvent::DragOutside | ControlEvent::DragEnter |
                ControlEvent::DragExit | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside |
                ControlEvent::TouchCancel);
    }
    Scene* scene_ = nullptr;
    ControlButton* button_ = nullptr;
    std::vector<int> events_;
};

struct Gesture {
    const char* name;
    // Needs at least one point, since the first is used for the press and the last for the release
    // or the cancel.
    std::vector<Point> path;  // down at the first point, moves through the rest
    bool cancel;
    std::vector<int> expected;
};

class ButtonEvents : public ControlTest, public ::testing::WithParamInterface<Gesture> {};

// 1 touch-down, 2 drag-inside, 4 drag-outside, 8 drag-enter, 16 drag-exit, 32 up-inside,
// 64 up-outside, 128 cancel.
TEST_P(ButtonEvents, GesturesReportTheirEventsInOrder) {
    const Gesture g = GetParam();
    TestHarness::touchDown(0, g.path.front());
    EXPECT_TRUE(button_->isPushed());
    EXPECT_TRUE(button_->isHighlighted());
    // Starts at 1 because point 0 was the press; a path of one point is a plain tap without moves.
    for (std::size_t i = 1; i < g.path.size(); ++i) TestHarness::touchMove(0, g.path[i]);
    if (g.cancel)
        TestHarness::touchCancel(0, g.path.back());
    else
        TestHarness::touchUp(0, g.path.back());
    EXPECT_EQ(events_, g.expected);
    EXPECT_FALSE(button_->isPushed());
    EXPECT_FALSE(button_->isHighlighted());
}

// The event depends on the last two positions. With the right edge at 140, going from 100 to 200
// is an exit (16), on to 210 is a drag outside (4) and the release there is 64. Coming back from
// 200 to 110 gives an enter (8) rather than a drag inside, and the release is 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonEvents,
    ::testing::Values(Gesture{"Tap", {{100, 100}}, false, {1, 32}},
                      Gesture{"WiggleInside", {{100, 100}, {105, 100}}, false, {1, 2, 32}},
                      Gesture{"DragOffAndRelease", {{100, 100}, {200, 100}, {210, 100}}, false, {1, 16, 4, 64}},
                      Gesture{"DragOffAndBack", {{100, 100}, {200, 100}, {110, 100}}, false, {1, 16, 8, 32}},
                      Gesture{"Cancelled", {{100, 100}}, true, {1, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlTest, DisabledOrHiddenButtonsClaimNothing) {
    button_->setEnabled(false);
    TestHarness::tapAt(Point(100, 100));
    button_->setEnabled(true);
    // Hides the parent and not the button, so the button must take its ancestors' visibility into
    // account.
    scene_->setVisible(false);
    TestHarness::tapAt(Point(100, 100));
    scene_->setVisible(true);
    TestHarness::tapAt(Point(10, 10));
    EXPECT_TRUE(events_.empty());
    // One unit inside the top right corner at (140, 120). It also proves that the button works
    // again, so the empty list above was not due to a dead button.
    TestHarness::tapAt(Point(139, 119));
    EXPECT_EQ(events_, (std::vector<int>{1, 32}));
}

// Highlighted gets neither title nor colour here, so it must answer with the normal title and the
// default white. Disabled has its own, and the visible label must follow each change of the
// enabled flag at once.
TEST_F(ControlTest, TitlesAndColoursFallBackToTheNormalState) {
    button_->setTitleForState("Buy", ControlState::Normal);
    button_->setTitleForState("Sold out", ControlState::Disabled);
    button_->setTitleColorForState(Color3B(166, 166, 166), ControlState::Disabled);
    EXPECT_EQ(button_->getTitleForState(ControlState::Highlighted), "Buy");
    EXPECT_EQ(button_->getTitleColorForState(ControlState::Highlighted), Color3B::white());
    EXPECT_EQ(button_->getTitleLabel()->getString(), "Buy");
    button_->setEnabled(false);
    EXPECT_EQ(button_->getTitleLabel()->getString(), "Sold out");
    EXPECT_EQ(button_->getTitleLabel()->getColor(), Color3B(166, 166, 166));
    button_->setEnabled(true);
    EXPECT_EQ(button_->getTitleLabel()->getString(), "Buy");
}

TEST_F(ControlTest, BackgroundFollowsTheStateAndThePreferredSize) {
    Texture2D* tex = Texture2D::create("bg.png", 30, 30);
    Scale9Sprite* normal = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex));
    Scale9Sprite* lit = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(tex));
    button_->setBackgroundSpriteForState(normal, ControlState::Normal);
    button_->setBackgroundSpriteForState(lit, ControlState::Highlighted);
    EXPECT_EQ(button_->getBackgroundSprite(), normal);
    // The background takes the button's preferred size in place of the 30 x 30 of its texture.
    EXPECT_EQ(normal->getPreferredSize(), Size(80, 40));
    TestHarness::touchDown(0, Point(100, 100));
    EXPECT_EQ(button_->getBackgroundSprite(), lit);
    EXPECT_TRUE(lit->isVisible());
    EXPECT_FALSE(normal->isVisible());
    TestHarness::touchUp(0, Point(100, 100));
    EXPECT_EQ(button_->getBackgroundSprite(), normal);
}

TEST_F(ControlTest, OneBackgroundMayServeSeveralStates) {
    Scale9Sprite* shared = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(Texture2D::create("bg.png", 30, 30)));
    button_->setBackgroundSpriteForState(shared, ControlState::Normal);
    button_->setBackgroundSpriteForState(shared, ControlState::Highlighted);
    EXPECT_EQ(shared->getParent(), button_);
    // Clearing one state must not detach a sprite that another state still uses. The press below
    // then finds no highlighted background and falls back to the normal one, which has to stay
    // visible.
    button_->setBackgroundSpriteForState(nullptr, ControlState::Highlighted);
    EXPECT_EQ(shared->getParent(), button_) << "still the normal background";
    TestHarness::touchDown(0, Point(100, 100));
    EXPECT_EQ(button_->getBackgroundSprite(), shared);
    EXPECT_TRUE(shared->isVisible());
    TestHarness::touchUp(0, Point(100, 100));
}

TEST_F(ControlTest, HandlerThatRemovesTheButtonIsSafe) {
    // Bound after the recorder to the same event; the release must still be recorded although the
    // button is removed while its handlers are being called. button_ is not used again after the
    // tap, as the scene has let go of it.
    button_->addTargetWithActionForControlEvents(
        nullptr, [](Ref* sender, ControlEvent) { static_cast<Node*>(sender)->removeFromParentAndCleanup(true); },
        ControlEvent::TouchUpInside);
    TestHarness::tapAt(Point(100, 100));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(events_, (std::vector<int>{1, 32}));
    TestHarness::tapAt(Point(100, 100));
    EXPECT_EQ(events_.size(), 2u) << "a removed button no longer takes touches";
}

// The target serves as the key for removal. After the first removal a tap counts only its release,
// so hits is 1; after the second it stays there. The recorder was bound with a null target and is
// left alone.
TEST_F(ControlTest, BindingsAreRemovedPerTargetAndEvent) {
    RefPtr<Ref> owner = makeRef<Integer>(1);
    int hits = 0;
    button_->addTargetWithActionForControlEvents(owner.get(), [&hits](Ref*, ControlEvent) { ++hits; },
                                                 ControlEvent::TouchDown | ControlEvent::TouchUpInside);
    button_->removeTargetWithActionForControlEvents(owner.get(), ControlEvent::TouchDown);
    TestHarness::tapAt(Point(100, 100));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(button_->getHandlerCount(ControlEvent::TouchDown), 1u) << "the other binding stays";
    button_->removeTargetWithActionForControlEvents(owner.get(), ControlEvent::TouchUpInside);
    TestHarness::tapAt(Point(100, 100));
    EXPECT_EQ(hits, 1);
}

TEST_F(ControlTest, ButtonInsideAScrollViewIsAskedFirstAndMayShareTheTouch) {
    ScrollView* view = ScrollView::create(Size(320, 480));
    view->setContentSize(Size(320, 1000));
    view->setBounceable(false);
    // The offset shifts the content down by 200, so a button at y = 300 in the container is drawn
    // at 100. Its range ends at 480 - 1000 = -520, so the later -220 is not clamped.
    view->setContentOffset(Point(0, -200));
    scene_->addChild(view);
    button_->removeFromParentAndCleanup(false);
    view->getContainer()->addChild(button_);
    button_->setPosition(100, 300);  // on screen at (100, 100)
    // A touch the button swallows would not reach the view. Turning that off in the touch-down
    // handler, while the touch is being handed out, lets the view take the same touch.
    button_->addTargetWithActionForControlEvents(
        nullptr, [this](Ref*, ControlEvent) { button_->setSwallowsTouches(false); }, ControlEvent::TouchDown);
    TestHarness::touchDown(0, Point(100, 100));
    // Moving down by 20 takes the offset from -200 to -220. The button travels along to y = 80, so
    // the finger is still at its centre and the release counts as inside.
    TestHarness::touchMove(0, Point(100, 80));
    EXPECT_EQ(view->getContentOffset(), Point(0, -220)) << "the view dragged too";
    TestHarness::touchUp(0, Point(100, 80));
    EXPECT_EQ(events_.front(), 1);
    EXPECT_EQ(events_.back(), 32);
}

TEST_F(ControlTest, MenuActivatesTheItemATapStartsAndEndsOn) {
    int activated = 0;
    Texture2D* tex = Texture2D::create("item.png", 40, 20);
    // The third image, for the disabled state, is left null on purpose for the fallback checked at
    // the end of the test.
    MenuItem* item = MenuItem::create(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex), nullptr,
                                      [&activated](Ref*) { ++activated; });
    item->setPosition(50, 50);  // covers (30, 40) – (70, 60)
    Menu* menu = Menu::createWithArray({item});
    scene_->addChild(menu);
    TestHarness::tapAt(Point(50, 50));
    EXPECT_EQ(activated, 1);
    // The press is on the item but the release at x = 150 is far past its right edge at 70, so the
    // item must be neither activated nor left selected.
    TestHarness::drag(Point(50, 50), Point(150, 50), 2);
    EXPECT_EQ(activated, 1) << "released off the item";
    EXPECT_FALSE(item->isSelected());
    item->setEnabled(false);
    TestHarness::tapAt(Point(50, 50));
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible()) << "no disabled image: the normal one stands in";
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
}

}  // namespace
