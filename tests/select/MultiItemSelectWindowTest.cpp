/*
 * Drives the inventory selection window from the query that picks its pieces to the events its
 * buttons send. The tests set the window's options first and then call setup, which builds the
 * panels; only after that can panels be read, tapped or preselected. Pieces come from the test
 * database, so each expected list, count and position follows from the rows a test adds.
 */
#include <gtest/gtest.h>

#include "Event/EventManager.h"
#include "Model/_UserItem.h"
#include "SelectFixture.h"
#include "UI/MultiItemSelectWindow.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace {

// The additives of the built master data, in id order.
constexpr int kSpirit = 120;
constexpr int kBlazing = 121;
constexpr int kFrost = 122;

class MultiItemSelectWindowTest : public SelectTest {
protected:
    // Returns the window before setup, so that a test can still set the blank, the title or the
    // needed number.
    myui::MultiItemSelectWindow* makeWindow(bool unique, bool collection) {
        myui::MultiItemSelectWindow* window = myui::MultiItemSelectWindow::create();
        window->setItemType("compound_item");
        window->setUniqueItems(unique);
        window->setUseItemCollection(collection);
        return window;
    }
    static std::vector<int> itemIds(const model::_UserItem::list& pieces) {
        std::vector<int> ids;
        for (const auto& piece : pieces) ids.push_back(piece->item_id);
        return ids;
    }
    myui::ItemSelectPanel* panel(myui::ItemSelectWindowBase* window, std::size_t k) {
        return window->getPanels().at(k).get();
    }
};

// The expected lists are in item id order although kBlazing was added before kSpirit, so the query
// has to sort. The piece of item 1 must not turn up in any case, being of another item type.
TEST_F(MultiItemSelectWindowTest, ListsPiecesKindsOrTheCollectionOfOneItemType) {
    addPieces(kBlazing, {5, 9});
    addPieces(kSpirit, {7});
    addPieces(1, {50});  // not an additive
    const auto frost = addPieces(kFrost, {3});
    // Deleting the piece leaves the kind recorded as acquired. That is why kFrost appears in the
    // collection case alone.
    model::_UserItem::deleteItems(frost);  // acquired once, none held now

    struct Case {
        const char* what;
        bool unique;
        bool collection;
        std::vector<int> items;
        bool dummies;
    };
    const Case cases[] = {
        {"every piece", false, false, {kSpirit, kBlazing, kBlazing}, false},
        {"one piece per kind", true, false, {kSpirit, kBlazing}, false},
        {"every kind ever acquired", true, true, {kSpirit, kBlazing, kFrost}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const model::_UserItem::list listed = makeWindow(c.unique, c.collection)->getUserItems();
        EXPECT_EQ(itemIds(listed), c.items);
        for (const auto& piece : listed) EXPECT_EQ(piece.get_id() < 0, c.dummies) << piece->item_id;
    }
}

TEST_F(MultiItemSelectWindowTest, CollectionShowsKindsNotHeldWithNoCountAndADisabledButton) {
    addPieces(kBlazing, {5, 9});
    addPieces(kSpirit, {7});
    // Acquired and deleted at once: the kind is known, but none is held.
    model::_UserItem::deleteItems(addPieces(kFrost, {3}));
    myui::MultiItemSelectWindow* window = makeWindow(true, true);
    window->setup();
    struct Row {
        int itemId;
        std::string num;
        bool enabled;
        std::string name;
    };
    const Row rows[] = {{kSpirit, "x1", true, "Pure Spirit"}, {kBlazing, "x2", true, "Blazing Essence"},
                        {kFrost, "x0", false, "Frost Essence"}};
    // Looks at the first three panels only; the rest of the grid is filler.
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(rows[k].itemId);
        myui::ItemSelectPanel* p = panel(window, k);
        EXPECT_EQ(p->getItemId(), rows[k].itemId);
        EXPECT_EQ(p->getNumText()->getString(), rows[k].num);
        EXPECT_TRUE(p->getNumText()->isVisible());
        EXPECT_EQ(p->getButton()->isEnabled(), rows[k].enabled);
        EXPECT_EQ(p->getName()->getString(), rows[k].name);
        EXPECT_TRUE(p->getName()->isVisible());
        EXPECT_TRUE(p->getIcon()->isVisible());
    }
}

// Entries are the pieces plus the blank, rounded up to full rows of two with at least four rows.
// Three pieces and a blank give 4 entries in 8 panels; nine pieces give 9 entries in 5 rows, so 10
// panels with one filler.
TEST_F(MultiItemSelectWindowTest, GridHasTwoColumnsOfAtLeastFourRowsWithTheBlankFirst) {
    struct Case {
        int pieces;
        bool blank;
        std::size_t panels;
        int have;
    };
    const Case cases[] = {{0, false, 8, 0}, {3, true, 8, 4}, {9, false, 10, 9}, {9, true, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + (c.blank ? " with blank" : ""));
        // Empties the inventory left by the previous case, so that the piece count is exactly the
        // one in the table.
        runSql("DELETE FROM user_item;");
        addPieces(kBlazing, std::vector<int>(static_cast<std::size_t>(c.pieces), 4));
        myui::MultiItemSelectWindow* window = makeWindow(false, false);
        window->setUseBlankPanel(c.blank);
        window->setTitle("Additive");
        window->setup();
        ASSERT_EQ(window->getPanels().size(), c.panels);
        EXPECT_EQ(window->getHaveItemNum(), c.have);
        // Unlike the window with given panels, this one leaves the title empty when it has no
        // entries.
        EXPECT_EQ(window->getItemName()->getString(), c.have > 0 ? "Additive" : "");
        const int rows = static_cast<int>(c.panels / 2);
        for (std::size_t k = 0; k < c.panels; ++k) {
            const int r = static_cast<int>(k / 2), col = static_cast<int>(k % 2);
            // Positions count up from the bottom, so the first row has the largest y. With 4 rows,
            // panel 3 is in row 1 and column 1, at x = 135 and y = 140 - 70 = 70; the last row
            // lies at y = 0.
            EXPECT_EQ(panel(window, k)->getPosition(), platform::Point(col * 135.f, rows * 35.f - (r + 1) * 35.f)) << k;
            EXPECT_EQ(panel(window, k)->getButton()->isEnabled(), static_cast<int>(k) < c.have) << k;
        }
        EXPECT_EQ(window->getItemPanel()->getContentSize(), platform::Size(270, rows * 35.f));
        if (c.blank) {
            myui::ItemSelectPanel* blank = panel(window, 0);
            EXPECT_EQ(window->getBlankPanel(), blank);
            EXPECT_EQ(blank->getItemId(), 0);
            EXPECT_EQ(blank->getName()->getString(), "None");
            EXPECT_TRUE(blank->getName()->isVisible());
        }
    }
}

TEST_F(MultiItemSelectWindowTest, OneSelectFinishesOnTheFirstTapWithThatPanelAlone) {
    addPieces(kBlazing, {5});
    addPieces(kSpirit, {7});
    struct Case {
        const char* what;
        std::size_t tapped;
        int itemId;
    };
    const Case cases[] = {{"the blank", 0, 0}, {"an additive", 2, kBlazing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myui::MultiItemSelectWindow* window = makeWindow(true, false);
        window->setOneSelect(true);
        window->setUseBlankPanel(true);
        window->setup();
        // Selects the panel at index 1 beforehand. The tap must replace this choice, which is why
        // exactly one selected panel is expected afterwards.
        window->setSelectedPanel(panel(window, 1)->getPieceId());  // an earlier choice
        show(scene(), window);
        SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});
        tapPanel(panel(window, c.tapped));
        ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
        EXPECT_FALSE(recorder->heard.back().canceled);
        EXPECT_EQ(window->getSelectedNum(), 1);
        ASSERT_NE(window->getSelectPanelFirst(), nullptr);
        EXPECT_EQ(window->getSelectPanelFirst(), panel(window, c.tapped));
        EXPECT_EQ(window->getSelectPanelFirst()->getItemId(), c.itemId);
        // The window reports the choice but stays in the scene, so the test has to take it out
        // itself before the next case.
        EXPECT_EQ(window->getParent(), scene());
        window->removeFromParent();
        event::EventManager::sharedManager()->removeAllListener();
    }
}

TEST_F(MultiItemSelectWindowTest, WithoutOneSelectATapPastTheNeededNumberIsRefused) {
    addPieces(kBlazing, {5, 6, 7});
    myui::MultiItemSelectWindow* window = makeWindow(false, false);
    window->setNeedNum(2);
    window->setup();
    show(scene(), window);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});
    // Tapped in the order 2, 0, 1 with two needed: the first two are accepted and the third is
    // refused instead of replacing an earlier choice.
    for (std::size_t k : {2u, 0u, 1u}) tapPanel(panel(window, k));
    EXPECT_EQ(selection(window), (std::vector<bool>{true, false, true, false, false, false, false, false}));
    EXPECT_EQ(window->getSelectNum()->getString(), "2/2");
    EXPECT_TRUE(recorder->keys().empty()) << "only one-select windows finish by themselves";
    // "First" goes by the position in the grid, not by the order of taps: panel 2 was chosen
    // before panel 0.
    EXPECT_EQ(window->getSelectPanelFirst(), panel(window, 0));
}

TEST_F(MultiItemSelectWindowTest, CountsComeFromTheShopStockWhenAsked) {
    addPieces(kBlazing, {5});
    // Three shop rows of item 121, one of them marked as sold, against a single piece in the
    // inventory. The shop count is expected to be 3, so the sold row counts too.
    runSql("INSERT INTO user_shop_item (user_item_id, user_id, item_id, quality, is_sold, price, created_at, updated_at) "
           "VALUES (1, 1, 121, 5, 0, 0, 0, 0), (2, 1, 121, 5, 1, 0, 0, 0), (3, 1, 121, 6, 0, 0, 0, 0);");
    struct Case {
        bool byShop;
        std::string num;
    };
    for (const Case& c : {Case{false, "x1"}, Case{true, "x3"}}) {
        myui::MultiItemSelectWindow* window = makeWindow(true, false);
        window->setCountByShop(c.byShop);
        window->setup();
        EXPECT_EQ(panel(window, 0)->getNumText()->getString(), c.num) << (c.byShop ? "shop" : "inventory");
    }
}

TEST_F(MultiItemSelectWindowTest, GivenPiecesAreListedInsteadOfTheQuery) {
    const auto ids = addPieces(kBlazing, {5, 6});
    addPieces(kSpirit, {7});
    myui::MultiItemSelectWindow* window = makeWindow(false, false);
    window->setUseAnyItems(true);
    // Only the second piece is handed over. The other kBlazing piece and the kSpirit piece would
    // match the query, so a count of 1 shows that the query was not used.
    window->setAnyItems(model::_UserItem::getItems({ids[1]}));
    window->setup();
    EXPECT_EQ(window->getHaveItemNum(), 1);
    EXPECT_EQ(panel(window, 0)->getPieceId(), ids[1]);
    EXPECT_EQ(panel(window, 0)->getQuality()->getString(), "6");
}

}  // namespace

namespace {

TEST_F(MultiItemSelectWindowTest, WindowButtonsAnswerTouches) {
    using platform::TestHarness;
    addPieces(kBlazing, {5, 6, 7});
    myui::MultiItemSelectWindow* window = makeWindow(false, false);
    window->setNeedNum(2);
    window->setup();
    show(scene(), window);
    platform::ControlButton* clearButton = buttonTitled(window, "Clear");
    ASSERT_NE(clearButton, nullptr);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});

    tapPanel(panel(window, 0));
    TestHarness::tap(clearButton);
    // Clearing empties the selection and keeps the window going: the next check finds a single
    // close event, the one sent by the cancel button.
    EXPECT_EQ(window->getSelectedNum(), 0);

    tapPanel(panel(window, 1));
    TestHarness::tap(window->getCancelButton());
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
    // Cancel and OK send the same event key, so a listener has to read this flag to tell them
    // apart. Cancelling also drops the selection.
    EXPECT_TRUE(recorder->heard.back().canceled);
    EXPECT_EQ(window->getSelectedNum(), 0);

    tapPanel(panel(window, 2));
    TestHarness::tap(window->getOkButton());
    // Two events in total, one from cancel and one from OK. OK is accepted with one piece chosen
    // although two are needed.
    ASSERT_EQ(recorder->keys().size(), 2u);
    EXPECT_FALSE(recorder->heard.back().canceled);
    EXPECT_EQ(window->getSelectPanelFirst(), panel(window, 2));
}

}  // namespace
