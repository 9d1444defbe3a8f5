/*
 * Compares the custom scroll view with the platform's own when a drag ends beyond the content's
 * edge, and checks that hiding a view in mid-drag does not block later drags. Both kinds are built
 * by one helper with the same geometry, so the results differ only by class.
 */
#include <gtest/gtest.h>

#include "UI/ScrollViewCustom.h"
#include "WidgetFixture.h"

using platform::Point;
using platform::Size;
using platform::TestHarness;

namespace {

using ScrollViewCustomTest = WidgetTest;

// A 300-point content in a 100-point view scrolls between offsets -200 and 0; starting at -100
// leaves room both ways.
platform::ScrollView* addView(platform::Scene* scene, bool custom) {
    platform::ScrollView* view = custom ? myui::ScrollViewCustom::create(Size(100, 100))
                                        : platform::ScrollView::create(Size(100, 100));
    view->setPosition(10, 100);
    view->setContentSize(Size(100, 300));
    view->setContentOffset(Point(0, -100));
    scene->addChild(view);
    TestHarness::step();
    return view;
}

// The maps are left where the finger put them, even past an edge.
TEST_F(ScrollViewCustomTest, StopsWhereTheFingerLeavesIt) {
    struct Case {
        bool custom;
        float offsetAfterRelease;
    };
    // Dragging up by 150 takes the offset from -100 to 50, past the edge at 0. The platform view
    // returns to 0, the custom one stays at 50.
    const Case cases[] = {{false, 0}, {true, 50}};
    for (const Case& c : cases) {
        platform::ScrollView* view = addView(scene(), c.custom);
        TestHarness::drag(Point(50, 120), Point(50, 270));
        EXPECT_FLOAT_EQ(view->getContentOffset().y, c.offsetAfterRelease)
            << (c.custom ? "custom" : "platform");
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
        view->removeFromParent();
    }
}

TEST_F(ScrollViewCustomTest, AViewHiddenDuringADragTakesTheNextDragAgain) {
    platform::ScrollView* view = addView(scene(), true);
    TestHarness::touchDown(0, Point(50, 150));
    TestHarness::touchMove(0, Point(50, 160));
    view->setVisible(false);
    // The release arrives while the view is hidden; the view must still let go of this touch.
    TestHarness::touchUp(0, Point(50, 160));
    view->setVisible(true);
    // Read after the first drag, so the check holds whatever that drag did to the offset.
    const float before = view->getContentOffset().y;
    TestHarness::drag(Point(50, 150), Point(50, 170));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, before + 20);
}

}  // namespace
