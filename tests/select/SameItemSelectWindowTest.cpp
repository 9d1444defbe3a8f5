/*
 * Checks a window that lists the stored pieces of one item in a grid and lets the player choose up
 * to a needed number of them. The tests share one path: pieces go into the database first,
 * makeWindow builds a window whose grid is laid out from those rows, and show enters it in the
 * scene before real touches are sent. Automatic selection and preselection also work on a window
 * that was not shown. Results are read back as piece ids, which come in grid order whatever the
 * order of the taps, and as events heard by a recorder.
 */
#include <gtest/gtest.h>

#include "Model/_UserItem.h"
#include "SelectFixture.h"
#include "UI/ItemSelectGroup.h"
#include "UI/SameItemSelectWindow.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

using platform::TestHarness;

namespace {

// The item whose pieces the windows list; pieces of another item serve only as a contrast.
constexpr int kHerb = 2;

class SameItemSelectWindowTest : public SelectTest {
protected:
    // Runs create and setup as a pair. The grid is fixed by setup, so pieces must be added before
    // this call; a later addPieces does not show up in the window. The caller gets no reference of
    // its own and must retain the window if it is to outlive its stay in the scene.
    myui::SameItemSelectWindow* makeWindow(int needNum, int minQuality = 0,
                                           const model::_UserItem::list& extra = {}) {
        myui::SameItemSelectWindow* window = myui::SameItemSelectWindow::create(kHerb, needNum, minQuality);
        window->setup(extra);
        return window;
    }
    // The index counts along rows from the top left, six to a row, so k = 7 is the second panel of
    // the second row. Fillers count too, and at() throws for an index past the last one. The
    // pointer is borrowed from the window.
    myui::ItemSelectPanel* panel(myui::ItemSelectWindowBase* window, std::size_t k) {
        return window->getPanels().at(k).get();
    }
};

TEST_F(SameItemSelectWindowTest, GridHoldsThePiecesInAscendingQualityThenFillersToWholeRows) {
    struct Case {
        std::vector<int> qualities;
        int minQuality;
        std::vector<int> listed;  // qualities in grid order
        std::size_t panels;
    };
    // The number of panels is a multiple of six and at least 18. No pieces still give three rows,
    // while 19 pieces need a fourth row and so 24 panels. In the second case the minimum of 30 is
    // inclusive: 30 and 50 stay, 10 and 20 go.
    const Case cases[] = {
        {{50, 10, 30, 20}, 0, {10, 20, 30, 50}, 18},
        {{50, 10, 30, 20}, 30, {30, 50}, 18},
        {{}, 0, {}, 18},
        {std::vector<int>(19, 5), 0, std::vector<int>(19, 5), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualities.size());
        // SetUp empties the table once for the whole test, so each case has to clear the pieces of
        // the case before it.
        runSql("DELETE FROM user_item;");
        addPieces(kHerb, c.qualities);
        addPieces(3, {1, 99});  // another item's pieces are never listed
        myui::SameItemSelectWindow* window = makeWindow(3, c.minQuality);
        ASSERT_EQ(window->getPanels().size(), c.panels);
        EXPECT_EQ(window->getHaveItemNum(), static_cast<int>(c.listed.size()));
        const int rows = static_cast<int>(c.panels / 6);
        for (std::size_t k = 0; k < c.panels; ++k) {
            myui::ItemSelectPanel* p = panel(window, k);
            const int r = static_cast<int>(k / 6), col = static_cast<int>(k % 6);
            // Positions count upward from the bottom of the content, so the first row has the
            // greatest y. With three rows, row 0 is at 135 - 45 = 90 and row 2 at 0.
            EXPECT_EQ(p->getPosition(), platform::Point(col * 45.f, rows * 45.f - (r + 1) * 45.f)) << k;
            if (k < c.listed.size()) {
                EXPECT_TRUE(p->isRealPiece()) << k;
                EXPECT_EQ(p->getQuality()->getString(), std::to_string(c.listed[k])) << k;
            } else {
                // A filler is recognised by zero ids and a disabled button, which keeps it from
                // being chosen.
                EXPECT_EQ(p->getPieceId(), 0) << k;
                EXPECT_EQ(p->getItemId(), 0) << k;
                EXPECT_FALSE(p->getButton()->isEnabled()) << k;
            }
        }
        EXPECT_EQ(window->getItemPanel()->getContentSize(), platform::Size(270, rows * 45.f));
        // With no piece listed the name stays empty, even though the window was created for a
        // known item.
        EXPECT_EQ(window->getItemName()->getString(), c.listed.empty() ? "" : "Sunroot");
    }
}

// Taps four panels where three are needed, once for each setting of setSelectAndClear. When it is
// off, the fourth tap changes nothing. When it is on, the fourth piece goes in and one chosen
// piece comes out, so the count stays at three either way.
TEST_F(SameItemSelectWindowTest, TapsBeyondTheNeededNumberAreRefusedOrReplaceTheOldestChoice) {
    addPieces(kHerb, {10, 20, 30, 40, 50});
    struct Case {
        bool selectAndClear;
        std::vector<bool> expected;
    };
    // The taps go to panels 1, 0, 2 and 3. In the second case the panel given up is 0, the first
    // chosen one in grid order, although panel 1 was tapped before it.
    const Case cases[] = {
        {false, {true, true, true, false, false}},
        {true, {false, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectAndClear);
        myui::SameItemSelectWindow* window = makeWindow(3);
        window->setSelectAndClear(c.selectAndClear);
        show(scene(), window);
        // The second panel first, so "first in grid order" and "first tapped" differ.
        for (std::size_t k : {1u, 0u, 2u, 3u}) tapPanel(panel(window, k));
        const std::vector<bool> all = selection(window);
        // The selection also holds the fillers, 18 entries here, so only the five real pieces are
        // compared.
        EXPECT_EQ(std::vector<bool>(all.begin(), all.begin() + 5), c.expected);
        EXPECT_EQ(window->getSelectedNum(), 3);
        EXPECT_TRUE(window->isEnough());
        EXPECT_EQ(window->getSelectNum()->getString(), "3/3");
        // Takes the window out so that the next case starts with an empty scene.
        window->removeFromParent();
    }
}

// Cancel restores what was selected when the window was last entered, not an empty selection. The
// test enters the same window three times to show that each entry sets a new point of return.
TEST_F(SameItemSelectWindowTest, CancelGivesBackTheSelectionOfTheLastEntry) {
    const auto ids = addPieces(kHerb, {10, 20, 30, 40});
    myui::SameItemSelectWindow* window = makeWindow(2);
    window->setSelectedPanel(ids[3]);
    // The window is taken out of the scene and put back below, so the test needs its own reference
    // to keep it alive in between. The release at the end balances this.
    window->retain();
    show(scene(), window);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});
    tapPanel(panel(window, 0));
    // Two pieces are needed, and the preselected one plus panel 0 already make two. Giving up
    // panel 3 makes room for panel 1.
    tapPanel(panel(window, 3));  // deselects the preselected piece
    tapPanel(panel(window, 1));
    ASSERT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[0], ids[1]}));
    window->onCancel();
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[3]}));
    EXPECT_EQ(window->getSelectNum()->getString(), "1/2");
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
    EXPECT_EQ(recorder->heard.back().object, window);
    EXPECT_TRUE(recorder->heard.back().canceled);
    EXPECT_EQ(window->getParent(), scene()) << "the owner takes the window away, not the window itself";

    // Shown again after a confirmed change: cancel now returns to that change.
    window->removeFromParentAndCleanup(false);
    show(scene(), window);
    // The cancel above left only ids[3] chosen, so this tap makes the selection ids[2] and ids[3].
    // Confirming keeps it, and the next entry starts from it.
    tapPanel(panel(window, 2));
    window->onFinish();
    EXPECT_FALSE(recorder->heard.back().canceled);
    window->removeFromParentAndCleanup(false);
    show(scene(), window);
    tapPanel(panel(window, 0));
    window->onCancel();
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[2], ids[3]}));
    window->removeFromParent();
    window->release();
}

// Automatic selection picks from the low or the high end of the quality order until the needed
// number is reached or the stored pieces run out. The result is in grid order in both directions,
// so the high cases also list their ids in ascending quality.
TEST_F(SameItemSelectWindowTest, AutomaticSelectionTakesOnlyStoredPieces) {
    const auto ids = addPieces(kHerb, {10, 20, 30, 40});
    model::_UserItem::ptr worn = model::_UserItem::dummy(kHerb);
    // At 90 the dummy outranks the four stored pieces, so choosing by quality alone would take it
    // first from the high end. With two needed, ids[2] and ids[3] are expected instead.
    worn->quality = 90;
    struct Case {
        const char* what;
        int needNum;
        bool high;
        bool withDummy;
        std::vector<std::int64_t> expected;
    };
    // Needing six with four stored shows that a shortage selects what there is. With the dummy
    // added the result is still four, so it does not fill the gap.
    const Case cases[] = {
        {"low, three of four", 3, false, false, {ids[0], ids[1], ids[2]}},
        {"high, three of four", 3, true, false, {ids[1], ids[2], ids[3]}},
        {"low, more needed than held", 6, false, false, {ids[0], ids[1], ids[2], ids[3]}},
        {"high, more needed than held", 6, true, false, {ids[0], ids[1], ids[2], ids[3]}},
        {"high, past a dummy piece", 2, true, true, {ids[2], ids[3]}},
        {"low, past a dummy piece", 6, false, true, {ids[0], ids[1], ids[2], ids[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myui::SameItemSelectWindow* window =
            makeWindow(c.needNum, 0, c.withDummy ? model::_UserItem::list{worn} : model::_UserItem::list{});
        if (c.high)
            window->autoSelectHigh();
        else
            window->autoSelectLow();
        EXPECT_EQ(window->getSelectPieceIds(), c.expected);
    }
}

// Two chosen pieces already meet the need of two, so neither direction may swap them for lower or
// higher ones. After clearing, the same call fills the selection from the low end, which shows
// that it was the full selection that held it back.
TEST_F(SameItemSelectWindowTest, AutomaticSelectionLeavesAFullSelectionAlone) {
    const auto ids = addPieces(kHerb, {10, 20, 30, 40});
    myui::SameItemSelectWindow* window = makeWindow(2);
    window->setSelectedPanel(ids[1]);
    window->setSelectedPanel(ids[3]);
    window->autoSelectLow();
    window->autoSelectHigh();
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[1], ids[3]}));
    window->onClearSelect();
    EXPECT_EQ(window->getSelectedNum(), 0);
    window->autoSelectLow();
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[0], ids[1]}));
}

TEST_F(SameItemSelectWindowTest, LongPressInTheWindowReportsWithoutChangingTheSelection) {
    addPieces(kHerb, {10, 20});
    myui::SameItemSelectWindow* window = makeWindow(1);
    show(scene(), window);
    // Listening to both keys lets the test see that a long press sends its own event and no
    // ordinary tap event as well.
    SelectRecorder* recorder = listen({"ItemSelectPanel::onTap", "ItemSelectPanel::onTap::Long"});
    TestHarness::hold(TestHarness::worldCentre(panel(window, 0)->getButton()), 1.0);
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectPanel::onTap::Long"}));
    EXPECT_EQ(recorder->heard.front().object, panel(window, 0));
    EXPECT_EQ(window->getSelectedNum(), 0);
}

TEST_F(SameItemSelectWindowTest, ButtonsBehindTheWindowAreOutOfReach) {
    addPieces(kHerb, {10});
    // This piece is a herb as well, so the window made below lists it too, after the one of
    // quality 10. Panel 0 is therefore not the piece behind.
    myui::ItemSelectPanel* behind = myui::ItemSelectPanel::create(addPieces(kHerb, {11}).front(), kHerb);
    behind->setPosition(20, 400);
    scene()->addChild(behind);
    myui::SameItemSelectWindow* window = makeWindow(1);
    show(scene(), window);
    TestHarness::tap(behind->getButton());
    EXPECT_FALSE(behind->getSelected());
    // The same kind of tap works inside the window, so the refusal above comes from the window
    // covering the scene and not from a tap that does nothing.
    tapPanel(panel(window, 0));
    EXPECT_TRUE(panel(window, 0)->getSelected());
}

// Two slots naming one item list the same pieces; a piece chosen for one must not also be
// chosen for the other, or fewer pieces would be used up than the recipe needs.
TEST_F(SameItemSelectWindowTest, SiblingWindowsNeverShareAPiece) {
    const auto ids = addPieces(kHerb, {10, 20, 30});
    // The owner keeps the group, as the windows come and go.
    platform::RefPtr<myui::ItemSelectGroup> group(myui::ItemSelectGroup::create());
    myui::SameItemSelectWindow* first = makeWindow(2);
    myui::SameItemSelectWindow* second = makeWindow(2);
    first->setSiblingGroup(group.get());
    second->setSiblingGroup(group.get());
    // The first window is never put in the scene and the second leaves it twice, so the test holds
    // both itself.
    first->retain();
    second->retain();

    first->autoSelectLow();
    ASSERT_EQ(first->getSelectPieceIds(), (std::vector<std::int64_t>{ids[0], ids[1]}));
    // Two pieces are needed but the first window holds two of the three, so only ids[2] is left to
    // take.
    second->autoSelectLow();
    EXPECT_EQ(second->getSelectPieceIds(), (std::vector<std::int64_t>{ids[2]}));
    second->onClearSelect();

    // The first window still holds ids[0] and ids[1], and on entry the second one disables the
    // panels of those pieces. The tap on panel 0 below therefore has no effect.
    show(scene(), second);
    EXPECT_FALSE(panel(second, 0)->getButton()->isEnabled());
    EXPECT_FALSE(panel(second, 1)->getButton()->isEnabled());
    EXPECT_TRUE(panel(second, 2)->getButton()->isEnabled());
    tapPanel(panel(second, 0));
    tapPanel(panel(second, 2));
    EXPECT_EQ(second->getSelectPieceIds(), (std::vector<std::int64_t>{ids[2]}));
    second->removeFromParentAndCleanup(false);

    // A piece given up in one window becomes free in the other at its next showing.
    first->onClearSelect();
    show(scene(), second);
    EXPECT_TRUE(panel(second, 0)->getButton()->isEnabled());
    tapPanel(panel(second, 0));
    EXPECT_EQ(second->getSelectPieceIds(), (std::vector<std::int64_t>{ids[0], ids[2]}));
    second->removeFromParentAndCleanup(false);

    // A window without the group is not held back.
    myui::SameItemSelectWindow* outsider = makeWindow(3);
    // The second window holds ids[0] and ids[2] at this point, yet all three pieces can be taken
    // here, since reservations count only within a group.
    outsider->autoSelectLow();
    EXPECT_EQ(outsider->getSelectedNum(), 3);

    // The outsider is not counted. After the two releases the group must be empty at once, so it
    // may not keep its windows alive by itself.
    EXPECT_EQ(group->windows().size(), 2u);
    second->release();
    first->release();
    EXPECT_TRUE(group->windows().empty()) << "a destroyed window must leave its group";
}

// Both windows are in the scene and hear panel events at the same time, with different limits. A
// window that reacted to the other's panels would apply its own limit there or show a wrong count.
TEST_F(SameItemSelectWindowTest, WindowsHearOnlyTheirOwnPanels) {
    addPieces(kHerb, {10, 20});
    myui::SameItemSelectWindow* first = makeWindow(2);
    show(scene(), first);
    myui::SameItemSelectWindow* second = makeWindow(1);
    show(scene(), second);
    // Calls the panel's handler directly, as the second window covers the first and a real touch
    // would not get through to it. A tap is a press followed by a release inside, so both events
    // are sent in that order.
    auto tapThrough = [](myui::ItemSelectPanel* p) {
        p->onTap(p->getButton(), static_cast<std::uint32_t>(platform::ControlEvent::TouchDown));
        p->onTap(p->getButton(), static_cast<std::uint32_t>(platform::ControlEvent::TouchUpInside));
    };
    tapThrough(panel(second, 0));
    tapThrough(panel(second, 1));
    EXPECT_EQ(second->getSelectedNum(), 1) << "the second tap is over the second window's limit";
    tapThrough(panel(first, 0));
    tapThrough(panel(first, 1));
    EXPECT_EQ(first->getSelectedNum(), 2) << "the other window's limit must not apply here";
    EXPECT_EQ(first->getSelectNum()->getString(), "2/2");
    EXPECT_EQ(second->getSelectNum()->getString(), "1/1");
}

TEST_F(SameItemSelectWindowTest, OnlyPanelsInTheVisibleBandAreShownAndTheBarFollowsTheScroll) {
    addPieces(kHerb, std::vector<int>(30, 7));  // five rows, three in view
    myui::SameItemSelectWindow* window = makeWindow(1);
    show(scene(), window);
    platform::ScrollView* view = window->getItemPanel();
    // Looks at the first panel of each row and takes it to stand for the whole row.
    auto visibleRows = [&] {
        std::vector<int> rows;
        for (std::size_t k = 0; k < window->getPanels().size(); k += 6)
            if (panel(window, k)->isVisible()) rows.push_back(static_cast<int>(k / 6));
        return rows;
    };
    // Five rows are 225 high and the view is 135 high, so -90 lines up the top of the list with
    // the top of the view. The list opens there, not at offset 0, which is its bottom.
    EXPECT_EQ(view->getContentOffset(), platform::Point(0, 135 - 225));
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(window->getScrollBar()->getRatio(), 135.f / 225.f);
    EXPECT_TRUE(window->getScrollBar()->getBarSprite()->isVisible());
    // The band reaches one row past the view's top edge.
    view->setContentOffset(platform::Point(0, 0));
    // Rows 2 to 4 fill the view at offset 0. Row 1 starts at 225 - 90 = 135, exactly on the upper
    // edge, and still counts as visible, while row 0 at 180 does not.
    EXPECT_EQ(visibleRows(), (std::vector<int>{1, 2, 3, 4}));
    const float bottomBar = window->getScrollBar()->getBarPosition();
    view->setContentOffset(platform::Point(0, -90));
    EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_GT(window->getScrollBar()->getBarPosition(), bottomBar) << "the top of the list puts the thumb higher";
}

}  // namespace

namespace {

// The drag starts on a panel's button, so the press first lands there. Once it turns into a
// scroll, the button must give up the press, and the release must not count as a tap.
TEST_F(SameItemSelectWindowTest, DraggingTheGridScrollsWithoutChoosingAPanel) {
    addPieces(kHerb, std::vector<int>(30, 7));
    myui::SameItemSelectWindow* window = makeWindow(3);
    show(scene(), window);
    platform::ScrollView* view = window->getItemPanel();
    const float before = view->getContentOffset().y;
    const platform::Point from = TestHarness::worldCentre(panel(window, 7)->getButton());
    TestHarness::drag(from, from + platform::Point(0, 40), 8);
    // Dragging up by 40 raises the offset by the same amount, here from -90 to -50.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, before + 40);
    EXPECT_EQ(window->getSelectedNum(), 0);
    EXPECT_FALSE(panel(window, 7)->isPressing());
}

}  // namespace

namespace {

// A second setup must neither add children nor rebuild the panels. With 22 pieces now stored, a
// fresh grid would need 24 panels, but 18 remain and the earlier selection survives.
TEST_F(SameItemSelectWindowTest, SecondSetupKeepsTheFirstGrid) {
    const auto ids = addPieces(kHerb, {10, 20});
    myui::SameItemSelectWindow* window = makeWindow(1);
    window->setSelectedPanel(ids[1]);
    const std::size_t children = window->getChildrenCount();
    addPieces(kHerb, std::vector<int>(20, 5));
    window->setup();
    EXPECT_EQ(window->getChildrenCount(), children);
    EXPECT_EQ(window->getPanels().size(), 18u);
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[1]}));
}

}  // namespace

namespace {

// Through real touches on the window's own buttons: each must reach its handler over the modal
// layer and the grid.
TEST_F(SameItemSelectWindowTest, WindowButtonsAnswerTouches) {
    const auto ids = addPieces(kHerb, {10, 20, 30, 40});
    myui::SameItemSelectWindow* window = makeWindow(2);
    show(scene(), window);
    platform::ControlButton* autoButton = buttonTitled(window, "Auto");
    platform::ControlButton* clearButton = buttonTitled(window, "Clear");
    ASSERT_NE(autoButton, nullptr);
    ASSERT_NE(clearButton, nullptr);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});

    TestHarness::tap(autoButton);
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[0], ids[1]}));
    TestHarness::tap(clearButton);
    EXPECT_EQ(window->getSelectedNum(), 0);
    // Each of the two taps plays one sound, and neither closes the window.
    EXPECT_EQ(recorder->keys(true), (std::vector<std::string>{"se_start", "se_start"}));

    tapPanel(panel(window, 3));
    TestHarness::tap(window->getCancelButton());
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
    EXPECT_TRUE(recorder->heard.back().canceled);
    // The window was entered with nothing chosen. Cancel only announces the close, so the window
    // is still in the scene and can take the next taps.
    EXPECT_EQ(window->getSelectedNum(), 0) << "cancel gives back the empty selection of the entry";

    tapPanel(panel(window, 2));
    // OK closes with one piece chosen out of the two needed; a full selection is not required.
    TestHarness::tap(window->getOkButton());
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose", "ItemSelectWindowBase::onClose"}));
    EXPECT_FALSE(recorder->heard.back().canceled);
    EXPECT_EQ(window->getSelectPieceIds(), (std::vector<std::int64_t>{ids[2]}));
}

}  // namespace
