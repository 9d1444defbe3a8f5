/*
 * Drives an InputMapper with mouse, wheel and finger input in window pixels and checks the touches
 * that come out in design points. The mapper feeds a TouchDispatcher, which calls a Recorder
 * delegate, and the tests read the recorded phases, ids and positions in order of arrival. The
 * dispatcher's count of active touches shows whether each gesture has been closed. Every test
 * builds its own mapper on the fixture's dispatcher and view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchDelegate.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/render/InputMapper.h"

using namespace platform;

namespace {

// Claims every touch and writes down what it hears.
struct Recorder : Ref, TouchDelegate {
    struct Event {
        std::string phase;
        int id;
        Point at;
    };
    // Positions are stored by value when the call arrives, so a later move of the same Touch does
    // not alter earlier entries.
    std::vector<Event> events;
    bool onTouchBegan(Touch* t) override {
        events.push_back({"began", t->getID(), t->getLocation()});
        return true;
    }
    void onTouchMoved(Touch* t) override { events.push_back({"moved", t->getID(), t->getLocation()}); }
    void onTouchEnded(Touch* t) override { events.push_back({"ended", t->getID(), t->getLocation()}); }
    void onTouchCancelled(Touch* t) override { events.push_back({"cancelled", t->getID(), t->getLocation()}); }
};

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = RefPtr<View>(View::create(Size(400, 480)));  // 40-pixel bars left and right
        // ShowAll takes the smaller of 400/320 and 480/480, so the scale is 1 and a pixel is as
        // long as a design point.
        view_->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        recorder_ = makeRef<Recorder>();
        dispatcher_.addTargetedDelegate(recorder_.get(), 0, true);
    }
    // The delegate was registered by plain pointer, and recorder_ is destroyed before dispatcher_
    // because it is declared later. Removing it here keeps the dispatcher from holding a pointer
    // to a destroyed recorder.
    void TearDown() override {
        dispatcher_.removeAllDelegates();
        AutoreleasePool::shared().drain();
    }

    TouchDispatcher dispatcher_;
    RefPtr<View> view_;
    RefPtr<Recorder> recorder_;
};

}  // namespace

TEST_F(InputMapperTest, MouseDragsBecomeOneTouchInDesignPoints) {
    InputMapper input(dispatcher_, view_.get());
    struct Case {
        Point pixels;
        Point design;
    };
    // Design x is pixel x minus the 40-pixel bar, and design y is 480 minus pixel y. The last case
    // lies in the left bar and gives x = -40: positions outside the design area are not clamped.
    const Case cases[] = {{{40, 480}, {0, 0}}, {{360, 0}, {320, 480}}, {{200, 240}, {160, 240}}, {{0, 240}, {-40, 240}}};
    for (const auto& c : cases) EXPECT_EQ(input.toDesign(c.pixels), c.design) << c.pixels.x << "," << c.pixels.y;

    // The drag runs through design points (160, 240), (170, 250) and (180, 260); moving up on
    // screen raises y.
    input.mouseDown(Point(200, 240), false);
    input.mouseMoved(Point(210, 230));
    input.mouseUp(Point(220, 220));
    input.mouseMoved(Point(0, 0));  // no button held: nothing
    ASSERT_EQ(recorder_->events.size(), 3u);
    EXPECT_EQ(recorder_->events[0].phase, "began");
    EXPECT_EQ(recorder_->events[1].at, Point(170, 250));
    EXPECT_EQ(recorder_->events[2].phase, "ended");
    EXPECT_EQ(recorder_->events[2].at, Point(180, 260));
    for (const auto& e : recorder_->events) EXPECT_EQ(e.id, InputMapper::kMouseTouch);
    EXPECT_EQ(dispatcher_.getActiveTouchCount(), 0u);
}

TEST_F(InputMapperTest, ModifierDragsAndWheelNotchesAreTwoFingerPinches) {
    InputMapper input(dispatcher_, view_.get());
    auto spread = [&](std::size_t from) {
        // Distance between the two fingers of the last pair of events starting at `from`.
        const auto& e = recorder_->events;
        return e[from].at.distance(e[from + 1].at);
    };

    input.mouseDown(Point(200, 240), true);
    ASSERT_EQ(recorder_->events.size(), 2u);
    // Both fingers go down at once, each kZoomHalfSpread from the press.
    EXPECT_FLOAT_EQ(spread(0), 2 * InputMapper::kZoomHalfSpread);
    input.mouseMoved(Point(200, 220));  // up 20 points: fingers apart
    ASSERT_EQ(recorder_->events.size(), 4u);
    EXPECT_EQ(recorder_->events[2].phase, "moved");
    EXPECT_FLOAT_EQ(spread(2), 2 * (InputMapper::kZoomHalfSpread + 20));
    EXPECT_EQ((recorder_->events[2].at + recorder_->events[3].at) * 0.5f, Point(160, 240)) << "centred on the press";
    // This is 160 points below the press, so the half spread has to be held above zero instead of
    // shrinking by the full distance.
    input.mouseMoved(Point(200, 400));  // far down: fingers together, never crossing
    EXPECT_GT(spread(4), 0);
    input.mouseUp(Point(200, 400));
    EXPECT_EQ(dispatcher_.getActiveTouchCount(), 0u);

    recorder_->events.clear();
    input.wheel(Point(200, 240), 1);
    // One notch is a complete pinch of three event pairs, so spread(0) is the distance at the
    // start and spread(2) the distance after the move.
    ASSERT_EQ(recorder_->events.size(), 6u);
    EXPECT_GT(spread(2), spread(0)) << "a notch up zooms in";
    recorder_->events.clear();
    input.wheel(Point(200, 240), -2);
    EXPECT_LT(spread(2), spread(0)) << "notches down zoom out";
    EXPECT_EQ(dispatcher_.getActiveTouchCount(), 0u);
}

TEST_F(InputMapperTest, FingersKeepDistinctIdsAndCancelAllEndsEverything) {
    InputMapper input(dispatcher_, view_.get());
    input.fingerDown(7, Point(100, 100));
    input.fingerDown(9, Point(300, 100));
    input.fingerDown(7, Point(100, 100));  // repeated down of a held finger: ignored
    input.mouseDown(Point(200, 200), false);
    input.fingerMoved(9, Point(310, 100));
    input.fingerUp(42, Point(0, 0));  // never went down: ignored
    // Three touches began (finger 7, finger 9, the mouse) and one moved. Entry 3 is the move of
    // finger 9, so its id must match entry 1, where that finger went down.
    ASSERT_EQ(recorder_->events.size(), 4u);
    EXPECT_NE(recorder_->events[0].id, recorder_->events[1].id);
    EXPECT_EQ(recorder_->events[3].id, recorder_->events[1].id);
    EXPECT_EQ(dispatcher_.getActiveTouchCount(), 3u);

    input.cancelAll();
    EXPECT_EQ(dispatcher_.getActiveTouchCount(), 0u);
    int cancelled = 0;
    for (const auto& e : recorder_->events) cancelled += e.phase == "cancelled";
    EXPECT_EQ(cancelled, 3);
    input.mouseUp(Point(200, 200));  // the cancelled drag's release is not a new touch
    EXPECT_EQ(recorder_->events.back().phase, "cancelled");
}

TEST_F(InputMapperTest, ALiftedFingersIdIsGivenToTheNextFinger) {
    InputMapper input(dispatcher_, view_.get());
    // A long session of taps must not run the ids up (recordings accept ids up to 1000).
    for (int i = 0; i < 2000; ++i) {
        input.fingerDown(i, Point(100, 100));
        input.fingerUp(i, Point(100, 100));
    }
    // The caller's finger number differs on every tap, yet the touch id stays the same because
    // each finger is lifted before the next goes down.
    for (const auto& e : recorder_->events) ASSERT_EQ(e.id, InputMapper::kFirstFingerTouch);
    recorder_->events.clear();
    input.fingerDown(1, Point(100, 100));
    input.fingerDown(2, Point(100, 100));
    input.fingerUp(1, Point(100, 100));
    input.fingerDown(3, Point(100, 100));  // takes the free 100, not 102
    // The entries are finger 1 down, finger 2 down, finger 1 up, finger 3 down, so entry 3 shows
    // the reused id.
    ASSERT_EQ(recorder_->events.size(), 4u);
    EXPECT_EQ(recorder_->events[0].id, 100);
    EXPECT_EQ(recorder_->events[1].id, 101);
    EXPECT_EQ(recorder_->events[3].id, 100);
}
