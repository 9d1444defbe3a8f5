/*
 * Drives the picker through its public calls and through simulated touches, and checks the scroll
 * position, the chosen row and the selections reported. Rows serves as both data source and
 * delegate, so one object feeds the picker and records what comes back. The fixture puts a picker
 * with a 100 by 140 window into the scene. Time passes only when a test advances the clock or
 * steps frames, so flick speed and snapping depend on the order of those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "UI/ControlPicker.h"
#include "WidgetFixture.h"

using platform::Point;
using platform::Size;
using platform::TestHarness;

namespace {

/// \brief Rows "0", "1", ... and a record of the selections reported.
class Rows : public myui::ControlPickerDataSource, public myui::ControlPickerDelegate {
public:
    // A count of 0 is valid and gives a picker without rows.
    explicit Rows(int count) : count_(count) {}
    int numberOfRowsInControlPicker(myui::ControlPicker*) override { return count_; }
    myui::ControlPickerRow* controlPickerNodeForRow(myui::ControlPicker*, int row) override {
        return myui::ControlPickerRow::create(std::to_string(row));
    }
    void controlPickerDidSelectRow(myui::ControlPicker*, int row) override { selected.push_back(row); }
    // Row numbers in the order reported. A repeated report adds another entry, so comparing the
    // whole list also catches duplicates.
    std::vector<int> selected;

private:
    int count_;
};

class ControlPickerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A fixed start time keeps the touch timing independent of the real clock; the tests move
        // it on by hand.
        platform::Clock::setUnixTime(1700000000);
    }
    // The picker keeps using `rows` after this returns, so the caller must keep that object alive
    // while the picker runs. The orientation is set before the reload that builds the rows, and
    // one frame runs before the picker is handed over.
    myui::ControlPicker* openPicker(Rows& rows, int orientation = 0) {
        platform::Sprite* window = platform::Sprite::create();
        window->setContentSize(Size(100, 140));
        myui::ControlPicker* picker = myui::ControlPicker::create(window, nullptr, &rows, &rows);
        picker->setOrientation(orientation);
        picker->reloadComponent();
        picker->setPosition(160, 240);
        scene()->addChild(picker);
        TestHarness::step();
        return picker;
    }
    /// Down at `from`, then each move after `ms` milliseconds and one frame, then up.
    void drag(const Point& from, const std::vector<Point>& moves, double ms) {
        TestHarness::touchDown(0, from);
        for (const Point& p : moves) {
            // The clock takes seconds. It moves on before the touch does, so each move comes later
            // than the one before it.
            TestHarness::advanceClock(ms / 1000);
            TestHarness::touchMove(0, p);
            TestHarness::step();
        }
        // The finger lifts at the last point with no further time passing, so no pause slows the
        // flick. Calling back() on an empty list would be undefined, hence the fallback to the
        // starting point.
        TestHarness::touchUp(0, moves.empty() ? from : moves.back());
    }
};

TEST_F(ControlPickerTest, RowAtAPositionFollowsTheAxisAndItsLimits) {
    struct Case {
        int orientation;
        float position;
        int row;
    };
    const Case cases[] = {
        {0, -10, 0}, {0, 0, 0},    {0, 17, 0},   {0, 18, 1},    {0, 70, 2},
        {0, 139, 4}, {0, 140, 4},  {0, 500, 4},  {1, 10, 0},    {1, 0, 0},
        {1, -36, 1}, {1, -140, 4}, {1, -141, 4}, {1, -1000, 4}, {1, -53, 2},
    };
    Rows rows(5);
    myui::ControlPicker* vertical = openPicker(rows, 0);
    myui::ControlPicker* horizontal = openPicker(rows, 1);
    for (const Case& c : cases)
        EXPECT_EQ((c.orientation == 0 ? vertical : horizontal)->rowAtPosition(c.position), c.row)
            << (c.orientation == 0 ? "vertical " : "horizontal ") << c.position;
}

TEST_F(ControlPickerTest, RowsAreLaidOutFromTheCentreAlongTheAxis) {
    Rows rows(3);
    myui::ControlPicker* picker = openPicker(rows);
    ASSERT_EQ(picker->numberOfRows(), 3);
    EXPECT_EQ(picker->rowSize(), Size(35, 35));
    // The window's centre is (50, 70), so the rows sit at heights 70, 35 and 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(picker->rowAt(i)->getPosition(), Point(50, 70 - 35.0f * i));
}

TEST_F(ControlPickerTest, SelectingMovesTheRowToTheCentreAndRecoloursTheRows) {
    Rows rows(5);
    myui::ControlPicker* picker = openPicker(rows);
    // Two selections in a row show that the row chosen first loses its highlight when the next one
    // is chosen.
    picker->selectRow(1, false);
    picker->selectRow(3, false);
    EXPECT_EQ(rows.selected, (std::vector<int>{1, 3}));
    EXPECT_EQ(picker->selectedRow(), 3);
    EXPECT_FLOAT_EQ(picker->getPosition1D(), 3 * 35.0f);
    EXPECT_EQ(picker->rowAt(3)->getTitleLabel()->getColor(), myui::ControlPickerRow::kHighlightColor);
    EXPECT_EQ(picker->rowAt(1)->getTitleLabel()->getColor(), myui::ControlPickerRow::kDownplayColor);

    picker->selectRow(2, true);
    EXPECT_EQ(rows.selected.size(), 2u) << "an animated selection reports when the move ends";
    TestHarness::stepSeconds(0.5);
    // The report for row 2 arrives once, after the two immediate ones.
    EXPECT_EQ(rows.selected, (std::vector<int>{1, 3, 2}));
    EXPECT_NEAR(picker->getPosition1D(), 2 * 35.0f, 0.01f);
}

TEST_F(ControlPickerTest, FlickPastTheLastRowSpringsBackToTheLastRow) {
    Rows rows(5);
    myui::ControlPicker* picker = openPicker(rows);
    const Point centre = TestHarness::worldCentre(picker);
    // Up is towards later rows. The finger travels 300 points, but the last of the five rows lies
    // at 4 * 35 = 140, so most of the drag is past the end.
    drag(centre, {centre + Point(0, 100), centre + Point(0, 200), centre + Point(0, 300)}, 16);
    EXPECT_GT(picker->getPosition1D(), 140) << "the drag went past the last row";
    EXPECT_LT(picker->getPosition1D(), 300) << "past the end the drag is damped";
    // Long enough for the spring back to finish; the selection must be reported just once along
    // the way.
    TestHarness::stepSeconds(0.6);
    EXPECT_EQ(picker->selectedRow(), 4);
    EXPECT_EQ(rows.selected, (std::vector<int>{4}));
    EXPECT_NEAR(picker->getPosition1D(), 140, 0.01f);
}

TEST_F(ControlPickerTest, FastFlickCarriesOnBeforeSnapping) {
    Rows rows(20);
    myui::ControlPicker* picker = openPicker(rows);
    const Point centre = TestHarness::worldCentre(picker);
    TestHarness::touchDown(0, centre);
    // 100 points in one millisecond is a very fast flick. No frame runs before the release, so the
    // position read below is the one the finger left.
    TestHarness::advanceClock(0.001);
    TestHarness::touchMove(0, centre + Point(0, 100));
    TestHarness::touchUp(0, centre + Point(0, 100));
    const float released = picker->getPosition1D();
    TestHarness::step();
    EXPECT_GT(picker->getPosition1D(), released);
    TestHarness::stepSeconds(1);
    EXPECT_FALSE(picker->isDecelerating());
    ASSERT_EQ(rows.selected.size(), 1u);
    // The speed decides which row is reached, so the test checks agreement instead of a fixed row:
    // the reported row must be the one at the final position, exactly on its centre.
    EXPECT_EQ(rows.selected[0], picker->rowAtPosition(picker->getPosition1D()));
    EXPECT_NEAR(picker->getPosition1D(), 35.0f * static_cast<float>(rows.selected[0]), 0.01f);
}

// The clock stands still between these touches, so a speed taken as distance over elapsed time
// would divide by zero. The 40 points dragged are about 1.14 rows, which settles on row 1.
TEST_F(ControlPickerTest, MovesWithinOneMillisecondKeepAFiniteSpeed) {
    Rows rows(10);
    myui::ControlPicker* picker = openPicker(rows);
    const Point centre = TestHarness::worldCentre(picker);
    TestHarness::touchDown(0, centre);
    TestHarness::touchMove(0, centre + Point(0, 20));
    TestHarness::touchMove(0, centre + Point(0, 40));
    TestHarness::touchUp(0, centre + Point(0, 40));
    TestHarness::stepSeconds(1);
    EXPECT_FALSE(std::isnan(picker->getPosition1D()));
    EXPECT_FALSE(std::isinf(picker->getPosition1D()));
    EXPECT_EQ(rows.selected, (std::vector<int>{1}));
}

TEST_F(ControlPickerTest, WithoutRowsNothingIsSelected) {
    Rows rows(0);
    myui::ControlPicker* picker = openPicker(rows);
    EXPECT_EQ(picker->rowAtPosition(0), -1);
    // Row 0 does not exist here, so neither this call nor the drag below may report anything; -1
    // stands for no row.
    picker->selectRow(0, false);
    const Point centre = TestHarness::worldCentre(picker);
    drag(centre, {centre + Point(0, 30)}, 16);
    TestHarness::stepSeconds(1);
    EXPECT_EQ(picker->selectedRow(), -1);
    EXPECT_TRUE(rows.selected.empty());
}

TEST_F(ControlPickerTest, TouchesOnTheCloseButtonOrOutsideDoNotDrag) {
    Rows rows(5);
    myui::ControlPicker* picker = openPicker(rows);
    platform::ControlButton* close = platform::ControlButton::create("x", "Arial", 12);
    close->setPreferredSize(Size(30, 30));
    close->setPosition(85, 125);
    picker->setCloseButton(close);
    EventRecorder* recorder = listen({myui::ControlPicker::kCloseEvent});
    const Point onClose = TestHarness::worldCentre(close);
    drag(onClose, {onClose + Point(0, -60)}, 16);
    EXPECT_FLOAT_EQ(picker->getPosition1D(), 0);
    // The picker is centred on x = 160 and its window is 100 wide, so x = 20 lies well to the left
    // of it.
    const Point outside(20, 240);
    drag(outside, {outside + Point(0, 60)}, 16);
    EXPECT_FLOAT_EQ(picker->getPosition1D(), 0);

    TestHarness::tap(close);
    // The recorder has listened since before both drags, so a single entry also shows that neither
    // drag sent a close.
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{myui::ControlPicker::kCloseEvent}));
    EXPECT_EQ(recorder->heard[0].object, picker);
}

TEST_F(ControlPickerTest, LoopingWrapsPastTheEnd) {
    Rows rows(4);
    myui::ControlPicker* picker = openPicker(rows);
    picker->setLooping(true);
    const Point centre = TestHarness::worldCentre(picker);
    // Last row at 105; more than half a row beyond it wraps to the start.
    drag(centre, {centre + Point(0, 60), centre + Point(0, 130)}, 16);
    EXPECT_LT(picker->getPosition1D(), 105);
    // Wrapping starts beyond 105 + 17.5 = 122.5. The drag reaches 130, and one full turn of 140 is
    // taken off, leaving -10. No frame runs after the release, so this is the position before any
    // snapping.
    EXPECT_NEAR(picker->getPosition1D(), 130 - 4 * 35.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(ControlPickerTest, LoopingRepeatsRowsPastBothEnds) {
    Rows rows(4);
    myui::ControlPicker* picker = openPicker(rows);
    EXPECT_TRUE(picker->getLoopCopies().empty());
    picker->setLooping(true);
    ASSERT_EQ(picker->numberOfRows(), 4);
    // Half of the 140-point window is two rows of 35: two copies on each side.
    ASSERT_EQ(picker->getLoopCopies().size(), 4u);
    // Keyed by height, so the order of the copies does not matter. Two copies at the same height
    // would collapse into one entry and fail the comparison.
    std::map<float, std::string> shown;
    for (const auto& copy : picker->getLoopCopies())
        shown[copy->getPositionY()] = copy->getTitleLabel()->getString();
    // The real rows run from 70 down to -35. Going up, the sequence continues backwards with 3 and
    // 2; going down, it starts again with 0 and 1.
    const std::map<float, std::string> expected = {
        {70 + 35, "3"}, {70 + 70, "2"}, {70 - 4 * 35, "0"}, {70 - 5 * 35, "1"}};
    EXPECT_EQ(shown, expected);
    picker->setLooping(false);
    EXPECT_TRUE(picker->getLoopCopies().empty());
    // The copies must leave the layer as well as the list, so that just the four real rows remain
    // as children.
    EXPECT_EQ(picker->getRowsLayer()->getChildrenCount(), 4u);
}

}  // namespace
