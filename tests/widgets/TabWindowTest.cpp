/*
 * Opens tabbed windows from layout documents, fills their tabs with entries and checks the grid,
 * scrolling, the scroll bar, lazy loading and the events sent by taps. Entries are added to a tab
 * first and laid out when that tab is shown. The scroll offset of the shown tab ties the parts
 * together: it decides which lazy entries load and where the thumb sits, and dragging the thumb
 * changes it in turn. Tests that touch the window run a frame beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UI/ControlButtonCustom.h"
#include "UI/ScrollBar.h"
#include "UI/TabLabel.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "WidgetFixture.h"

using platform::Point;
using platform::Size;
using platform::TestHarness;

namespace {

// These two documents belong together: the grid test requires the window's item size to equal the
// size of an entry loaded from the item layout.
constexpr const char* kWindowLayout = "kivo/alchemy/parts/TabWindow";
constexpr const char* kItemLayout = "kivo/alchemy/parts/TapItemCommon";

class TabWindowTest : public WidgetTest {
protected:
    // Runs no frame and shows no tab; both are left to the caller, since some tests check the
    // state before that.
    myui::TabWindow* openWindow() {
        myui::TabWindow* window = myui::TabWindow::create(kWindowLayout);
        window->setPosition(160, 240);
        scene()->addChild(window);
        return window;
    }
    // The returned pointers own nothing and are in the order of adding, so items[i] is the entry
    // at grid place i. Lazy entries keep their data until they are needed; the others load their
    // layout at once.
    std::vector<myui::TapItem*> fill(myui::TabWindow* window, int tab, int count, bool lazy = true) {
        std::vector<myui::TapItem*> items;
        for (int i = 0; i < count; ++i) {
            myui::TapItem* item = myui::TapItem::create();
            if (lazy)
                item->setupLazy(kItemLayout, i, 0, "Entry " + std::to_string(i), i + 1);
            else
                item->setup(kItemLayout, i, 0, "Entry " + std::to_string(i), i + 1);
            window->addItem(tab, item);
            items.push_back(item);
        }
        return items;
    }
};

TEST_F(TabWindowTest, OpensWithItsMembersBoundAndThePagesHidden) {
    myui::TabWindow* window = openWindow();
    ASSERT_NE(window->getRoot(), nullptr);
    ASSERT_NE(window->getScrollBar(), nullptr);
    ASSERT_NE(window->getScrollBar()->getBarSprite(), nullptr);
    ASSERT_NE(window->getNotFound(), nullptr);
    ASSERT_NE(window->getFinishButton(), nullptr);
    EXPECT_FALSE(window->getFinishButton()->isVisible());
    for (const auto& page : window->getRoot()->getChildren()) EXPECT_FALSE(page->isVisible());
    // Tabs are numbered from 1, not from 0.
    for (int tab = 1; tab <= 5; ++tab) {
        ASSERT_NE(window->getTabNode(tab), nullptr) << tab;
        EXPECT_EQ(window->getTabNode(tab)->getIndex(), tab);
        EXPECT_NE(window->getScrollView(tab), nullptr) << tab;
    }
    EXPECT_EQ(window->getItemSize(), Size(150, 30));
    EXPECT_EQ(window->getChildByTag(myui::TabWindow::kRootTag)->getParent(), window);
}

// Positions are measured from the content's bottom, so the first row has the largest y. With five
// entries in two columns there are three rows and H is 90; entry 4 is in row 4 / 2 = 2, at 90 - 60
// = 30. In a single column H is 150 and the same entry is at 150 - 120 = 30.
TEST_F(TabWindowTest, GridPlacesEntriesInOneOrTwoColumnsFromTheTop) {
    struct Case {
        bool single;
        int count;
        int rows;
    };
    const Case cases[] = {{false, 5, 3}, {false, 4, 2}, {false, 1, 1}, {true, 5, 5}};
    for (const Case& c : cases) {
        myui::TabWindow* window = openWindow();
        window->setSingleType(c.single);
        std::vector<myui::TapItem*> items = fill(window, 1, c.count, false);
        window->show(1);
        const float h = window->getItemSize().height;
        const float w = items[0]->getContentSize().width;
        ASSERT_EQ(window->getItemSize(), items[0]->getContentSize());
        platform::ScrollView* view = window->getScrollView(1);
        const float H = static_cast<float>(c.rows) * h;
        EXPECT_EQ(view->getContentSize(), Size(300, H)) << c.count;
        // This offset brings the content's top edge level with the view's top. It becomes positive
        // when the content is shorter than the view.
        EXPECT_FLOAT_EQ(view->getContentOffset().y, view->getViewSize().height - H);
        const float viewWidth = view->getViewSize().width;
        for (int i = 0; i < c.count; ++i) {
            Point expected;
            if (c.single)
                expected = Point((viewWidth - w) * 0.5f, H - static_cast<float>(i) * h);
            else
                expected =
                    Point((viewWidth - 2 * w) * 0.5f + (i % 2 ? w : 0), H - static_cast<float>(i / 2) * h);
            EXPECT_EQ(items[i]->getPosition(), expected)
                << "entry " << i << (c.single ? " single" : " double");
            EXPECT_EQ(items[i]->getParent(), view->getContainer());
        }
        window->removeFromParent();
    }
}

TEST_F(TabWindowTest, EntryFourOfFiveSitsLeftInTheThirdRow) {
    myui::TabWindow* window = openWindow();
    std::vector<myui::TapItem*> items = fill(window, 1, 5, false);
    window->show(1);
    const float h = window->getItemSize().height;
    EXPECT_EQ(window->getScrollView(1)->getContentSize().height, 3 * h);
    EXPECT_EQ(items[4]->getPositionX(), items[0]->getPositionX());
    EXPECT_EQ(items[4]->getPositionY(), items[0]->getPositionY() - 2 * h);
    // The entry's top edge is its position: the last row ends at the content's bottom.
    EXPECT_FLOAT_EQ(items[4]->getBoundingBox().getMinY(), 0);
}

TEST_F(TabWindowTest, EmptyTabShowsNotFoundAndMinTabFallsBackToOne) {
    myui::TabWindow* window = openWindow();
    EXPECT_EQ(window->getMinTabIndex(), 1);
    window->setTabName(1, "Materials");
    window->setTabName(2, "Food");
    fill(window, 2, 3);
    // Naming tab 1 does not make it count as filled; tab 2 is the lowest one with entries.
    EXPECT_EQ(window->getMinTabIndex(), 2);
    window->show(1);
    EXPECT_TRUE(window->getNotFound()->isVisible());
    EXPECT_EQ(window->getScrollView(1)->getContentSize(), Size(300, 0));
    // Nothing to scroll: the thumb is hidden and nothing becomes NaN.
    EXPECT_FALSE(window->getScrollBar()->getBarSprite()->isVisible());
    EXPECT_FALSE(std::isnan(window->getScrollBar()->getBarPosition()));
    window->show(2);
    EXPECT_FALSE(window->getNotFound()->isVisible());
    EXPECT_EQ(window->getTabNode(1)->getTitleForState(platform::ControlState::Normal), "Materials");
}

TEST_F(TabWindowTest, MinTabIgnoresTabsFromTenUp) {
    myui::TabWindow* window = openWindow();
    fill(window, 12, 1);
    EXPECT_EQ(window->getMinTabIndex(), 1);
    fill(window, 4, 1);
    // Tab 3 is filled after tab 4, so the result shows that the lowest number wins and not the
    // first tab filled.
    fill(window, 3, 1);
    EXPECT_EQ(window->getMinTabIndex(), 3);
}

TEST_F(TabWindowTest, TappingATabShowsItAndReportsBeforeAndAfter) {
    myui::TabWindow* window = openWindow();
    fill(window, 1, 4);
    fill(window, 2, 2);
    window->show(1);
    TestHarness::step();
    EventRecorder* recorder = listen({"TabWindow::onSelectTab()::begin", "TabWindow::onSelectTab()"});
    // Not a tab number, so it remains only if the begin event never arrives.
    int shownAtBegin = -1;
    recorder->onHeard = [&](event::Event* e) {
        if (e->isEqualKey("TabWindow::onSelectTab()::begin")) shownAtBegin = window->getShowIndex();
    };
    TestHarness::tap(window->getTabNode(2));
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", "TabWindow::onSelectTab()::begin",
                                                          "TabWindow::onSelectTab()"}));
    EXPECT_EQ(recorder->heard[1].object, window);
    // Listeners to the begin event still find the old tab shown, so they can act on it before the
    // switch.
    EXPECT_EQ(shownAtBegin, 1);
    EXPECT_EQ(window->getSelectedIndex(), 2);
    EXPECT_EQ(window->getShowIndex(), 2);
    // The shown tab's button is disabled and the previous one is enabled again.
    EXPECT_FALSE(window->getTabNode(2)->isEnabled());
    EXPECT_TRUE(window->getTabNode(1)->isEnabled());
    EXPECT_TRUE(window->getScrollView(2)->isVisible());
    EXPECT_FALSE(window->getScrollView(1)->isVisible());
}

TEST_F(TabWindowTest, CloseReportsWhileStillShownThenLeaves) {
    myui::TabWindow* window = openWindow();
    fill(window, 1, 2);
    window->show(1);
    TestHarness::step();
    EventRecorder* recorder = listen({"TabWindow::onClose()"});
    bool attachedWhenHeard = false;
    recorder->onHeard = [&](event::Event* e) {
        // Looked up while the event is being handled, because the window is gone from the scene
        // once the tap returns.
        if (e->isEqualKey("TabWindow::onClose()")) attachedWhenHeard = window->getParent() == scene();
    };
    TestHarness::tap(window->getCancelButton());
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", "TabWindow::onClose()"}));
    EXPECT_TRUE(attachedWhenHeard);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(TabWindowTest, FinishButtonMovesTheCancelButtonAside) {
    myui::TabWindow* window = openWindow();
    const Point finish = window->getFinishButton()->getPosition();
    window->setVisibleFinish(true);
    EXPECT_TRUE(window->getFinishButton()->isVisible());
    // With both buttons shown they sit at mirrored places around x = 0. Hiding the finish button
    // brings cancel back to the middle.
    EXPECT_EQ(window->getCancelButton()->getPosition(), Point(-finish.x, finish.y));
    window->setVisibleFinish(false);
    EXPECT_EQ(window->getCancelButton()->getPosition(), Point(0, finish.y));
}

// Lists of thousands of pieces load only the entries that scroll into view.
TEST_F(TabWindowTest, LazyEntriesLoadAsTheyScrollIntoView) {
    myui::TabWindow* window = openWindow();
    std::vector<myui::TapItem*> items = fill(window, 1, 200);
    EXPECT_TRUE(items[0]->isSetUp()) << "the first entry is measured when added";
    EXPECT_FALSE(items[1]->isSetUp());
    window->show(1);
    platform::ScrollView* view = window->getScrollView(1);
    const float h = window->getItemSize().height;
    // The number of rows the view can touch, give or take one for partly visible rows. If the view
    // were 200 points high with rows of 30, this would be 7, and the checks below would accept
    // from 13 to 16 loaded entries.
    const int visibleRows = static_cast<int>(view->getViewSize().height / h) + 1;
    int loaded = 0;
    for (myui::TapItem* item : items) loaded += item->isSetUp();
    EXPECT_GT(loaded, 2 * (visibleRows - 1));
    EXPECT_LE(loaded, 2 * (visibleRows + 1));
    EXPECT_FALSE(items.back()->isSetUp());
    EXPECT_FALSE(items.back()->isVisible());

    // Offset 0 shows the bottom of the content. The checks follow without a frame, so loading must
    // happen within this call.
    view->setContentOffset(Point(0, 0));
    EXPECT_TRUE(items.back()->isSetUp());
    EXPECT_TRUE(items.back()->isVisible());
    EXPECT_FALSE(items[0]->isVisible()) << "entries scrolled out of view are hidden";
    // Entry 100 lies in the middle and was jumped over; only the rows at the place reached are
    // loaded.
    EXPECT_FALSE(items[100]->isSetUp());
    EXPECT_EQ(items.back()->getNameLabel()->getString(), "Entry 199");
}

TEST_F(TabWindowTest, ScrollingMovesTheThumbFromTopToBottom) {
    myui::TabWindow* window = openWindow();
    fill(window, 1, 40);
    window->show(1);
    myui::ScrollBar* bar = window->getScrollBar();
    myui::ControlButtonCustom* thumb = bar->getBarSprite();
    ASSERT_TRUE(thumb->isVisible());
    // The thumb's position is measured from the middle of the track, so its travel is half the
    // spare length each way. A track of 100 with a thumb of 25 would give 37.5.
    const float half =
        (bar->getBackgroundSprite()->getContentSize().height - thumb->getContentSize().height) * 0.5f;
    EXPECT_FLOAT_EQ(thumb->getPositionY(), half) << "a list opens at its top";
    window->getScrollView(1)->setContentOffset(Point(0, 0));
    EXPECT_FLOAT_EQ(thumb->getPositionY(), -half);
}

}  // namespace

namespace {

TEST_F(TabWindowTest, DraggingTheThumbScrollsTheListWithoutMovingItDirectly) {
    myui::TabWindow* window = openWindow();
    fill(window, 1, 40);
    window->show(1);
    TestHarness::step();
    platform::ScrollView* view = window->getScrollView(1);
    const float top = view->getContentOffset().y;
    myui::ControlButtonCustom* thumb = window->getScrollBar()->getBarSprite();
    const Point from = TestHarness::worldCentre(thumb);
    // The drag has to start outside the list's view; otherwise the list could take the touch
    // itself and the test would not show that the thumb did the scrolling.
    ASSERT_FALSE(view->getViewRect().containsPoint(from));
    // Four moves of 5 points down; each moves the content twice the finger's step.
    TestHarness::drag(from, from + Point(0, -20), 4);
    // The finger goes down by 20 in all, so the content goes up by 40.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top + 40);
    EXPECT_FALSE(thumb->getDragCancel()) << "the thumb keeps the drag however far it goes";
    EXPECT_TRUE(thumb->getSwallowsTouches());
    EXPECT_LT(thumb->getPositionY(), (window->getScrollBar()->getBackgroundSprite()->getContentSize().height -
                                      thumb->getContentSize().height) *
                                         0.5f);
}

TEST_F(TabWindowTest, NewMarkAndTabTitlesFollowTheCalls) {
    myui::TabWindow* window = openWindow();
    // The mark is a child of the page, found by its tag, and starts hidden.
    platform::Node* mark = window->getPage(3)->getChildByTag(myui::TabWindow::kPageNewMarkTag);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    window->setNewIconForTab(3, true);
    EXPECT_TRUE(mark->isVisible());
    window->setNewIconForTab(3, false);
    EXPECT_FALSE(mark->isVisible());

    fill(window, 2, 1);
    window->show(2);
    // The tab is already shown here, so its button is disabled and displays the title for that
    // state. Changing only the normal title would leave the old text on screen.
    window->setTabName(2, "Food");
    EXPECT_EQ(window->getTabNode(2)->getTitleForState(platform::ControlState::Disabled), "Food")
        << "the shown tab's disabled button shows the new title too";
}

}  // namespace

namespace {

// Scrolling a list with a finger that starts on an entry must scroll, not pick the entry.
TEST_F(TabWindowTest, DraggingAnEntryScrollsTheListAndTapsNothing) {
    myui::TabWindow* window = openWindow();
    std::vector<myui::TapItem*> items = fill(window, 1, 40);
    window->show(1);
    TestHarness::step();
    platform::ScrollView* view = window->getScrollView(1);
    const float top = view->getContentOffset().y;
    // The long-press event is listened for too, so a drag that was taken for a long press would
    // also be noticed.
    EventRecorder* recorder = listen({"TapItemBase::onSelectItem", "TapItemBase::onSelectItem::long"});
    const Point from = TestHarness::worldCentre(items[2]->getButton());
    TestHarness::drag(from, from + Point(0, 40));
    // The content follows the finger one to one here, unlike a drag on the thumb.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top + 40);
    EXPECT_TRUE(recorder->heard.empty());

    // Entry 4 is in the third row, 60 to 90 points below the content's top. After scrolling by 40
    // it lies 20 to 50 below the view's top, so it can still be tapped.
    TestHarness::tap(items[4]->getButton());
    // An entry reports its selection before the sound, the reverse of the order for tabs and the
    // close button.
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"TapItemBase::onSelectItem", "se_start"}));
    EXPECT_EQ(recorder->heard[0].object, items[4]);
}

}  // namespace

namespace {

// The bottom row's buttons must each answer for themselves in every window document, with the
// finish button shown or not (it moves the close button): a close button lying over the back
// button would shut the whole window when the player only meant to go back.
TEST_F(TabWindowTest, EveryBottomButtonReportsItsOwnEventInEveryWindowDocument) {
    for (const char* layout : {"kivo/alchemy/parts/TabWindow", "kivo/alchemy/parts/TabWindowSingle",
                               "kivo/alchemy/parts/TabWindowSingleRecipe",
                               "kivo/alchemy/parts/TabWindowMyShopSetItem"}) {
        for (const bool finishShown : {true, false}) {
            SCOPED_TRACE(std::string(layout) + (finishShown ? ", finish shown" : ", finish hidden"));
            myui::TabWindow* window = myui::TabWindow::create(layout);
            // Held here, so that the window can still be asked after it has closed itself.
            platform::RefPtr<myui::TabWindow> keep(window);
            window->setPosition(160, 240);
            scene()->addChild(window);
            ASSERT_NE(window->getFinishButton(), nullptr);
            ASSERT_NE(window->getBackButton(), nullptr);
            ASSERT_NE(window->getCancelButton(), nullptr);
            // Set before the taps because it moves the close button; each layout is tried with
            // both placements.
            window->setVisibleFinish(finishShown);
            window->setVisibleBackButton(true);
            TestHarness::step();
            struct Case {
                platform::ControlButton* button;
                const char* event;
            };
            std::vector<Case> cases = {{window->getBackButton(), "TabWindow::onBack()"}};
            if (finishShown) cases.push_back({window->getFinishButton(), "TabWindow::onFinish()"});
            // Close must come last, since it takes the window out of the scene and the other
            // buttons could no longer be tapped.
            cases.push_back({window->getCancelButton(), "TabWindow::onClose()"});
            for (const Case& c : cases) {
                // A new recorder for each tap starts with an empty list, so the exact comparison
                // also shows that no second button answered.
                EventRecorder* recorder =
                    listen({"TabWindow::onFinish()", "TabWindow::onBack()", "TabWindow::onClose()"});
                TestHarness::tap(c.button);
                ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", c.event}));
                EXPECT_EQ(recorder->heard[1].object, window);
                // Drops this tap's recorder from the event manager before the next one is added.
                event::EventManager::sharedManager()->removeAllListener();
            }
            EXPECT_EQ(window->getParent(), nullptr) << "closing, tapped last, takes the window away";
        }
    }
}

}  // namespace

namespace {

// A list shorter than its view has nowhere to scroll: dragged either way, it stays at the top.
TEST_F(TabWindowTest, AShortListSpringsBackToTheTopAfterADrag) {
    // Two entries fill one row of 30 points. The downward and the upward drag are both tried,
    // because each pushes the list against a different limit.
    for (const float dy : {-60.0f, 60.0f}) {
        SCOPED_TRACE(dy);
        myui::TabWindow* window = openWindow();
        std::vector<myui::TapItem*> items = fill(window, 1, 2);
        window->show(1);
        TestHarness::step();
        platform::ScrollView* view = window->getScrollView(1);
        const float top = view->getContentOffset().y;
        // Confirms that the list starts at its top, so the final check compares with the right
        // place.
        ASSERT_FLOAT_EQ(top, view->getViewSize().height - view->getContentSize().height);
        const Point from = TestHarness::worldCentre(items[0]->getButton());
        TestHarness::drag(from, from + Point(0, dy));
        // Checked straight after the release without a frame, so the offset must already be back
        // by then.
        EXPECT_FLOAT_EQ(view->getContentOffset().y, top);
        // The second direction starts with a new window, so nothing carries over from the first
        // drag.
        window->removeFromParent();
    }
}

}  // namespace
