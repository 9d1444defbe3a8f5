/*
 * Fills a selection window with panels the caller made, instead of pieces read from the inventory,
 * and checks its listing, its title and its one-select behaviour. The fixture's recorder listens
 * for the close event, so a tap is judged both by what is reported and by what is selected. Panels
 * that are disabled must do neither.
 */
#include <gtest/gtest.h>

#include "SelectFixture.h"
#include "UI/AnyItemSelectWindow.h"
#include "platform/testing/TestHarness.h"

namespace {

class AnyItemSelectWindowTest : public SelectTest {
protected:
    // Ids start at 11: three panels get 11, 12 and 13. The item id stays 0, because these entries
    // stand for no item.
    myui::AnyItemSelectWindow* makeWindow(int panels, bool enabled = true) {
        myui::AnyItemSelectWindow* window = myui::AnyItemSelectWindow::create();
        for (int i = 1; i <= panels; ++i) {
            myui::AnyItemSelectPanel* p = myui::AnyItemSelectPanel::create(window->getPanelFileName().c_str(), 10 + i, 0);
            p->setNameText("Skill " + std::to_string(i));
            p->setEnabled(enabled);
            window->addAnyItem(p);
        }
        return window;
    }
    myui::ItemSelectPanel* panel(myui::ItemSelectWindowBase* window, std::size_t k) {
        return window->getPanels().at(k).get();
    }
};

TEST_F(AnyItemSelectWindowTest, ListsTheGivenPanelsAfterTheBlankWithDisabledFillers) {
    myui::AnyItemSelectWindow* window = makeWindow(3);
    window->setUseBlankPanel(true);
    window->setTitle("Skills");
    window->setup();
    // The blank and three entries make four usable panels; four disabled fillers complete the grid
    // of eight.
    ASSERT_EQ(window->getPanels().size(), 8u);
    EXPECT_EQ(window->getHaveItemNum(), 4);
    EXPECT_EQ(window->getItemName()->getString(), "Skills");
    EXPECT_EQ(panel(window, 0)->getName()->getString(), "None");
    EXPECT_EQ(panel(window, 0)->getPieceId(), 0);
    for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(panel(window, k)->getPieceId(), static_cast<std::int64_t>(10 + k));
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(panel(window, k)->getButton()->isEnabled(), k < 4) << k;
}

TEST_F(AnyItemSelectWindowTest, TitleShowsEvenWithoutEntries) {
    myui::AnyItemSelectWindow* window = makeWindow(0);
    window->setTitle("Skills");
    window->setup();
    EXPECT_EQ(window->getHaveItemNum(), 0);
    EXPECT_EQ(window->getItemName()->getString(), "Skills");
}

TEST_F(AnyItemSelectWindowTest, OneSelectReportsThenTakesItselfAway) {
    myui::AnyItemSelectWindow* window = makeWindow(2);
    window->setOneSelect(true);
    window->setup();
    // The window leaves its parent when a panel is chosen. This extra reference keeps it alive for
    // the checks below, and the release at the end balances it.
    window->retain();
    show(scene(), window);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});
    tapPanel(panel(window, 1));
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
    EXPECT_EQ(recorder->heard.back().object, window);
    EXPECT_EQ(window->getParent(), nullptr);
    ASSERT_NE(window->getSelectPanelFirst(), nullptr);
    // Without a blank, index 1 is the second panel made, so its id is 10 + 2 = 12.
    EXPECT_EQ(window->getSelectPanelFirst()->getPieceId(), 12);
    window->release();
}

TEST_F(AnyItemSelectWindowTest, DisabledPanelsCannotBeChosen) {
    myui::AnyItemSelectWindow* window = makeWindow(2, false);
    window->setOneSelect(true);
    window->setUseBlankPanel(true);
    window->setup();
    show(scene(), window);
    SelectRecorder* recorder = listen({"ItemSelectWindowBase::onClose"});
    tapPanel(panel(window, 1));
    EXPECT_TRUE(recorder->keys().empty());
    EXPECT_EQ(window->getSelectedNum(), 0);
    // The blank was not among the panels disabled by makeWindow, so it can still be chosen and
    // closes the window.
    tapPanel(panel(window, 0));
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectWindowBase::onClose"}));
}

}  // namespace
