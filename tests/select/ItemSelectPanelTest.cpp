/*
 * Checks a single selection panel: what it shows for a given piece or item, and how it tells a tap
 * from a long press, a drag and a blocked touch. Panels are placed in the fixture's scene and
 * touched at their button's centre, while a recorder collects the events they send. The last test
 * covers the variant that takes its texts from the caller and does not look up its id.
 */
#include <gtest/gtest.h>

#include "Event/EventManager.h"
#include "SelectFixture.h"
#include "UI/AnyItemSelectPanel.h"
#include "UI/ItemSelectPanel.h"
#include "platform/testing/TestHarness.h"

using platform::TestHarness;

namespace {

class ItemSelectPanelTest : public SelectTest {
protected:
    // Adds the panel to the scene and lets one frame pass, so that it can be touched when the
    // helper returns. The scene holds it from then on; tests that make several panels remove each
    // one before the next.
    myui::ItemSelectPanel* addPanel(std::int64_t pieceId, int itemId, bool showUnowned = false) {
        myui::ItemSelectPanel* panel = myui::ItemSelectPanel::create(pieceId, itemId, showUnowned);
        panel->setPosition(100, 200);
        scene()->addChild(panel);
        TestHarness::step();
        return panel;
    }
};

TEST_F(ItemSelectPanelTest, ContentFollowsWhatThePanelStandsFor) {
    // A real piece of item 2 with quality 37. The cases below derive their ids from it, such as
    // piece + 1000 for a piece that does not exist.
    const std::int64_t piece = addPieces(2, {37}).front();
    struct Case {
        const char* what;
        std::int64_t pieceId;
        int itemId;
        bool showUnowned;
        std::int64_t expectedPieceId;
        int expectedItemId;
        bool enabled;
        bool nameShown;
        std::string name;
        bool qualityShown;
        std::string quality;
    };
    // The stored piece decides over the item id passed in: given item 9, the panel still reports
    // item 2. A missing piece resets both ids to 0, while an item that is not held keeps the ids
    // it was given and differs only in whether it is shown and enabled.
    const Case cases[] = {
        {"a stored piece", piece, 2, false, piece, 2, true, true, "Sunroot", true, "37"},
        {"a stored piece given with a wrong item", piece, 9, false, piece, 2, true, true, "Sunroot", true, "37"},
        {"a piece that no longer exists", piece + 1000, 2, false, 0, 0, false, false, "", false, ""},
        {"an item not held, shown", -100003, 3, true, -100003, 3, true, true, "Clear Water", false, ""},
        {"an item not held, not shown", -100003, 3, false, -100003, 3, false, false, "", false, ""},
        {"an unknown item, shown", 0, 99999, true, 0, 99999, false, false, "", false, ""},
        {"a filler", 0, 0, false, 0, 0, false, false, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        myui::ItemSelectPanel* panel = addPanel(c.pieceId, c.itemId, c.showUnowned);
        ASSERT_NE(panel->getButton(), nullptr);
        EXPECT_EQ(panel->getPieceId(), c.expectedPieceId);
        EXPECT_EQ(panel->getItemId(), c.expectedItemId);
        EXPECT_EQ(panel->getButton()->isEnabled(), c.enabled);
        EXPECT_EQ(panel->getName()->isVisible(), c.nameShown);
        EXPECT_EQ(panel->getIcon()->isVisible(), c.nameShown);
        // The text is compared only when it is meant to be visible, so a hidden label may hold
        // anything.
        if (c.nameShown) {
            EXPECT_EQ(panel->getName()->getString(), c.name);
        }
        EXPECT_EQ(panel->getQuality()->isVisible(), c.qualityShown);
        if (c.qualityShown) {
            EXPECT_EQ(panel->getQuality()->getString(), c.quality);
        }
        EXPECT_FALSE(panel->getSelectIcon()->isVisible());
        EXPECT_FALSE(panel->getNumText()->isVisible());
        EXPECT_EQ(panel->getContentSize(), platform::Size(45, 45));
        // Each case puts its panel at the same position, so the old one has to go first.
        panel->removeFromParent();
    }
}

TEST_F(ItemSelectPanelTest, TapTogglesAndHoldingOneSecondIsALongPressInstead) {
    const std::int64_t piece = addPieces(2, {10}).front();
    struct Case {
        double seconds;
        std::vector<std::string> expected;
        bool selectedAfter;
    };
    // The limit is one second, inclusive: 0.9 is still a tap, 1.0 is already a long press. A long
    // press sends its own event, plays no start sound and leaves the selection alone.
    const Case cases[] = {
        {0.0, {"se_start", "ItemSelectPanel::onTap"}, true},
        {0.9, {"se_start", "ItemSelectPanel::onTap"}, true},
        {1.0, {"ItemSelectPanel::onTap::Long"}, false},
        {2.5, {"ItemSelectPanel::onTap::Long"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        myui::ItemSelectPanel* panel = addPanel(piece, 2);
        SelectRecorder* recorder = listen({"ItemSelectPanel::onTap", "ItemSelectPanel::onTap::Long"});
        TestHarness::hold(TestHarness::worldCentre(panel->getButton()), c.seconds);
        // Passing true includes the sound event in the list, so this also fixes the order: the
        // sound first, then the tap.
        EXPECT_EQ(recorder->keys(true), c.expected);
        for (const auto& h : recorder->heard) {
            if (h.key != "se_start") {
                EXPECT_EQ(h.object, panel);
            }
        }
        EXPECT_EQ(panel->getSelected(), c.selectedAfter);
        EXPECT_EQ(panel->getSelectIcon()->isVisible(), c.selectedAfter);
        // The press must be over after the release in both outcomes, or its time could run on into
        // another touch.
        EXPECT_FALSE(panel->isPressing());
        panel->removeFromParent();
        // Drops the recorder of this case, so that it does not go on listening while the next
        // panel is tapped.
        event::EventManager::sharedManager()->removeAllListener();
    }
}

TEST_F(ItemSelectPanelTest, SecondTapDeselectsAndLongPressStartsAfreshWithEachTouch) {
    const std::int64_t piece = addPieces(2, {10}).front();
    myui::ItemSelectPanel* panel = addPanel(piece, 2);
    SelectRecorder* recorder = listen({"ItemSelectPanel::onTap", "ItemSelectPanel::onTap::Long"});
    tapPanel(panel);
    EXPECT_TRUE(panel->getSelected());
    // Held for 1.2 and then 0.5 seconds. If the time were added up, the second touch would count
    // as a long press at 1.7; it has to count as a tap, which takes back the selection made by the
    // first one.
    TestHarness::hold(TestHarness::worldCentre(panel->getButton()), 1.2);
    TestHarness::hold(TestHarness::worldCentre(panel->getButton()), 0.5);
    EXPECT_FALSE(panel->getSelected());
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"ItemSelectPanel::onTap", "ItemSelectPanel::onTap::Long",
                                                          "ItemSelectPanel::onTap"}));
}

TEST_F(ItemSelectPanelTest, DraggingOffTheButtonNeverTaps) {
    const std::int64_t piece = addPieces(2, {10}).front();
    myui::ItemSelectPanel* panel = addPanel(piece, 2);
    SelectRecorder* recorder = listen({"ItemSelectPanel::onTap", "ItemSelectPanel::onTap::Long"});
    const platform::Point centre = TestHarness::worldCentre(panel->getButton());
    // Out of the button, on outside it, and back again before the release: the touch stays spent.
    panel->getButton()->setDragCancel(false);
    TestHarness::touchDown(0, centre);
    TestHarness::touchMove(0, centre + platform::Point(60, 0));
    TestHarness::touchMove(0, centre + platform::Point(70, 0));
    TestHarness::touchMove(0, centre);
    TestHarness::touchUp(0, centre);
    // Beyond ten points with the drag cancel on.
    panel->getButton()->setDragCancel(true);
    // Twelve points of movement are just past the limit of ten, so the touch is cancelled although
    // it may still be over the button.
    TestHarness::drag(centre, centre + platform::Point(0, 12));
    // Waits longer than the one second of a long press, so a timer left running by a cancelled
    // touch would show up as an event.
    TestHarness::stepSeconds(1.5);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_FALSE(panel->getSelected());
}

// A panel with neither piece nor item only fills up the grid, so a tap on it must send nothing and
// select nothing.
TEST_F(ItemSelectPanelTest, FillerTakesNoTap) {
    myui::ItemSelectPanel* panel = addPanel(0, 0);
    SelectRecorder* recorder = listen({"ItemSelectPanel::onTap"});
    tapPanel(panel);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_FALSE(panel->getSelected());
}

// The panel's own enabled state and the block are kept apart, and the button works only when the
// panel is enabled and not blocked. The test changes them in both orders, so that neither setter
// can overwrite what the other stored.
TEST_F(ItemSelectPanelTest, BlockingKeepsThePanelsOwnEnabledState) {
    const std::int64_t piece = addPieces(2, {10}).front();
    myui::ItemSelectPanel* panel = addPanel(piece, 2);
    panel->setBlocked(true);
    EXPECT_FALSE(panel->getButton()->isEnabled());
    panel->setEnabled(true);
    EXPECT_FALSE(panel->getButton()->isEnabled()) << "enabling must not lift a block";
    panel->setBlocked(false);
    EXPECT_TRUE(panel->getButton()->isEnabled());
    panel->setEnabled(false);
    panel->setBlocked(true);
    panel->setBlocked(false);
    EXPECT_FALSE(panel->getButton()->isEnabled()) << "lifting a block must not enable a disabled panel";
}

TEST_F(ItemSelectPanelTest, UpdateNumShowsTheCount) {
    myui::ItemSelectPanel* panel = addPanel(0, 0);
    // The count is shown even on a filler: it depends on this call and not on the panel having an
    // item.
    panel->updateNum(12);
    EXPECT_EQ(panel->getNum(), 12);
    EXPECT_EQ(panel->getNumText()->getString(), "x12");
    EXPECT_TRUE(panel->getNumText()->isVisible());
}

TEST_F(ItemSelectPanelTest, AnyPanelStartsBareAndNeverReadsItsIdAsAPiece) {
    const std::int64_t piece = addPieces(2, {10}).front();
    // Given the id of a real piece on purpose. If the panel looked it up, an icon, name or quality
    // would be visible in the loop below.
    myui::AnyItemSelectPanel* panel = myui::AnyItemSelectPanel::create(piece, 0);
    scene()->addChild(panel);
    EXPECT_EQ(panel->getPieceId(), piece);
    for (platform::Node* part : std::initializer_list<platform::Node*>{panel->getIcon(), panel->getQuality(), panel->getName(),
                                                        panel->getAnyText(), panel->getNumText(), panel->getSelectIcon()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->isVisible());
    }
    EXPECT_TRUE(panel->getButton()->isEnabled());
    // Zero means that there is no quality to show, so the label stays hidden; 42 makes it appear.
    panel->setQualityText(0);
    EXPECT_FALSE(panel->getQuality()->isVisible()) << "quality 0 is shown as nothing";
    panel->setQualityText(42);
    EXPECT_EQ(panel->getQuality()->getString(), "42");
    panel->setNameText("Fireball");
    panel->setAnyText("Burns one enemy");
    // This variant takes the count as free text, so it is not bound to the "x12" form of
    // updateNum.
    panel->setNumText("MP 5");
    EXPECT_EQ(panel->getName()->getString(), "Fireball");
    EXPECT_EQ(panel->getAnyText()->getString(), "Burns one enemy");
    EXPECT_EQ(panel->getNumText()->getString(), "MP 5");
    for (platform::Node* part : std::initializer_list<platform::Node*>{panel->getQuality(), panel->getName(), panel->getAnyText(), panel->getNumText()})
        EXPECT_TRUE(part->isVisible());
    EXPECT_EQ(panel->getContentSize(), platform::Size(135, 35));
}

}  // namespace
