/*
 * Drives the adventure preparation window by taps and checks both what it shows and what it
 * writes. A test sets the player and hires companions, opens the window, picks an area, ticks
 * companions and taps Done, which leads to a dialog or to setting out. The window builds its lists
 * from the player's rows, so those must be in place before open(). Model pointers refer to shared
 * records, so one fetched early shows later changes. Table snapshots prove that refused or resumed
 * departures charge nothing.
 */
#include <string>
#include <vector>

#include "AdventureFixture.h"
#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Model/_Area.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserTutorial.h"
#include "UI/AdventurePrepare.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace adventuretest {
namespace {

using platform::TestHarness;

constexpr int kWhisperwood = 1;
constexpr int kForestEdge = 1;
constexpr int kBram = 1, kLila = 2, kDorn = 3, kMira = 4;  // prices 50, 80, 120, 30

// Keeps the window under test and finds its entries by game id, so that the tests can speak of
// areas and companions instead of nodes.
class PrepareWindow : public AdventureTest {
protected:
    void TearDown() override {
        // Lets go of the window before the base class counts the platform objects still alive; a
        // reference held here would be reported as a leak.
        window_ = nullptr;
        AdventureTest::TearDown();
    }
    // Puts the window at the middle of the 320 x 480 design frame, where its buttons can be
    // tapped. The player and the hired companions must be set before this call. The step lets the
    // new window settle before it is used.
    myui::AdventurePrepare* open(int dungeonId = kWhisperwood) {
        window_ = myui::AdventurePrepare::create(dungeonId);
        window_->setPosition(platform::Point(160, 240));
        stage_.scene()->addChild(window_.get());
        TestHarness::step();
        return window_.get();
    }
    // Gives null for an area that is not released, since such an area has no entry. The item map
    // is held in a local so that it lives as long as the loop.
    myui::TapItemBase* areaEntry(int areaId) const {
        const myui::TabWindow::ItemMap entries = window_->getAreaWindow()->getItems();
        for (const auto& item : entries.at(1))
            if (item->getId() == areaId) return item.get();
        return nullptr;
    }
    // Entries are keyed by the user_companion row id, so the companion's id is first turned into
    // its row. Null means either not hired or not listed.
    myui::TapItemToggle* companionEntry(int companionId) const {
        const model::_UserCompanion::ptr row = model::_UserCompanion::get(companionId);
        if (!row) return nullptr;
        auto found = window_->getCompanionItems().find(static_cast<int>(row.get_id()));
        return found == window_->getCompanionItems().end() ? nullptr : found->second.get();
    }
    static void tapEntry(myui::TapItemBase* entry) {
        ASSERT_NE(entry, nullptr);
        TestHarness::tap(entry->getButton());
        TestHarness::step();
    }
    // Only for an area that is not under way: tapping one that is resumes it at once, and the
    // companion list does not come up.
    void chooseArea(int areaId) {
        tapEntry(areaEntry(areaId));
        ASSERT_TRUE(window_->getCompanionWindow()->isVisible());
    }
    // The usual start: Bram hired, Whisperwood open, Forest Edge chosen and Bram ticked.
    void chooseBram(int money, int magicStones, int power) {
        setPlayer(money, magicStones, power);
        hire({kBram});
        open();
        chooseArea(kForestEdge);
        tapEntry(companionEntry(kBram));
    }
    layer::InfoDialogLayer* dialog() const { return window_->getInfoDialog(); }
    // A tap can replace the dialog with another one, so callers must ask for dialog() again
    // afterwards and not reuse the pointer they passed in.
    static void answer(layer::InfoDialogLayer* dialog, bool ok) {
        ASSERT_NE(dialog, nullptr);
        TestHarness::tap(ok ? dialog->getOkButton() : dialog->getCancelButton());
        TestHarness::step();
    }
    // Taps Done like a player, which checks power first and may open the refill offer. Tests that
    // want the departure itself call gotoAdventure() directly.
    void finish() {
        TestHarness::tap(window_->getCompanionWindow()->getFinishButton());
        TestHarness::step();
    }

    // Holds a reference of its own, so the window can still be queried after it has left the
    // scene.
    platform::RefPtr<myui::AdventurePrepare> window_;
};

// The full path of a first departure, from an empty area table to the charges and marks it leaves
// behind.
TEST_F(PrepareWindow, FirstOpeningReleasesAreaOneMarkedNewAndSettingOutClearsTheMark) {
    setPlayer(300, 0, 21);
    hire({kBram});
    {
        // The last adventure's battle, in this very area: the new one must not take its HP.
        model::_UserBattle::ptr battle = model::_UserBattle::get();
        // Ties the old battle row to the same dungeon and area, the one case where its 1 HP could
        // be mistaken for the current adventure's.
        battle->updateMetaData(kWhisperwood, kForestEdge, 4, 0, 0, 4);
        battle->user_hp = 1;
        battle.save();
    }
    open();
    // There was no row before open(), so building the list made it. The same pointer is read again
    // after setting out, when is_new must have gone from 1 to 0.
    const model::_UserArea::ptr row = model::_UserArea::get(kForestEdge);
    ASSERT_TRUE(row) << "area 1 opens the first time the list is built";
    EXPECT_EQ(row->is_new, 1);
    ASSERT_EQ(window_->getAreaWindow()->getItems().at(1).size(), 1u) << "areas 2 and 3 are not released yet";

    chooseArea(kForestEdge);
    tapEntry(companionEntry(kBram));
    finish();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getType(), myui::AdventurePrepare::kDialogConfirm);
    answer(dialog(), true);

    EXPECT_TRUE(window_->getIsGotoAdventure());
    EXPECT_EQ(window_->getSelectArea(), kForestEdge);
    EXPECT_EQ(row->is_new, 0);
    EXPECT_EQ(row->in_adventure, 1);
    const model::_UserCompanion::ptr bram = model::_UserCompanion::get(kBram);
    EXPECT_EQ(bram->in_adventure, 1);
    EXPECT_EQ(bram->area_id, kForestEdge);
    EXPECT_EQ(bram->dungeon_id, kWhisperwood);
    const model::_User::ptr user = model::_User::get();
    // Bram costs 50 and Forest Edge 5 power: 300 - 50 = 250 and 21 - 5 = 16.
    EXPECT_EQ(user->money, 250);
    EXPECT_EQ(user->getAdventurePower(), 16);
    EXPECT_TRUE(model::_UserTutorial::isClear(myui::AdventurePrepare::kAdventureTutorial));
    EXPECT_FALSE(model::_UserBattle::get()->isOf(kWhisperwood, kForestEdge)) << "the battle row was set back";
}

TEST_F(PrepareWindow, ReleasedAreasAreListedFurthestFirst) {
    setPlayer(300, 0, 21);
    // Added in ascending order, so the expected 3, 2, 1 cannot come from the order of insertion.
    for (int index : {1, 2, 3}) ASSERT_TRUE(model::_UserArea::add(model::_Area::get(kWhisperwood, index)));
    open();
    std::vector<int> listed;
    const myui::TabWindow::ItemMap entries = window_->getAreaWindow()->getItems();
    for (const auto& item : entries.at(1)) listed.push_back(item->getId());
    EXPECT_EQ(listed, (std::vector<int>{3, 2, 1}));
}

TEST_F(PrepareWindow, AnAdventureUnderWayIsResumedAtOnceWithoutCharges) {
    setPlayer(300, 0, 21);
    hire({kBram});
    model::_UserArea::ptr forest = model::_UserArea::add(model::_Area::get(kWhisperwood, 1));
    // The second area is released only to have an entry that must be disabled while the first is
    // under way.
    model::_UserArea::add(model::_Area::get(kWhisperwood, 2));
    forest->gotoAdventure();
    forest.save();
    // Taken before open(), so it also covers building the list; both areas already have rows, so
    // opening has none to add.
    const std::string before = snapshot();
    open();
    EXPECT_TRUE(areaEntry(1)->getButton()->isEnabled()) << "the area under way can be chosen";
    EXPECT_FALSE(areaEntry(2)->getButton()->isEnabled()) << "no second adventure while one is under way";
    // Uses tapEntry() because chooseArea() expects the companion list, which resuming skips.
    tapEntry(areaEntry(1));
    EXPECT_TRUE(window_->getIsGotoAdventure());
    EXPECT_EQ(snapshot(), before) << "resuming takes no power, money or companions";
}

TEST_F(PrepareWindow, AtMostThreeCompanionsAndAtLeastOne) {
    // All four cost 280 together, so with 1000 the limit of three is what refuses the fourth, not
    // the money.
    setPlayer(1000, 0, 21);
    hire({kBram, kLila, kDorn, kMira});
    open();
    chooseArea(kForestEdge);
    EXPECT_FALSE(window_->getCompanionWindow()->getFinishButton()->isEnabled()) << "no companion chosen yet";
    for (int id : {kBram, kLila, kDorn}) tapEntry(companionEntry(id));
    EXPECT_TRUE(window_->getCompanionWindow()->getFinishButton()->isEnabled());
    tapEntry(companionEntry(kMira));
    EXPECT_FALSE(companionEntry(kMira)->isSelected()) << "a fourth is ignored";
    EXPECT_EQ(window_->getSelectedCompanions().size(), 3u);
    EXPECT_EQ(window_->getCompanionWindow()->getSelectNum()->getString(), "3/3");

    // The first tap unticks Lila and the second ticks Mira. Newly ticked companions go to the end
    // of the selection, which is why Mira's row id is expected last.
    tapEntry(companionEntry(kLila));
    tapEntry(companionEntry(kMira));
    EXPECT_TRUE(companionEntry(kMira)->isSelected()) << "unselecting one makes room";
    const std::vector<int> order = window_->getSelectedCompanions();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), static_cast<int>(model::_UserCompanion::get(kMira).get_id()));

    // These three are the ones now ticked, so tapping them empties the selection.
    for (int id : {kBram, kDorn, kMira}) tapEntry(companionEntry(id));
    EXPECT_FALSE(window_->getCompanionWindow()->getFinishButton()->isEnabled());
    // Done is disabled here, so the method is called directly to show that it checks the selection
    // itself.
    EXPECT_FALSE(window_->gotoAdventure()) << "setting out needs a companion";
    EXPECT_EQ(model::_UserArea::get(kForestEdge)->in_adventure, 0);
}

// Prices are compared with what is left after the companions already ticked, not with the player's
// whole purse.
TEST_F(PrepareWindow, TheMoneyLeftDecidesWhichCompanionsCanStillBeChosen) {
    setPlayer(100, 0, 21);
    hire({kBram, kLila, kDorn, kMira});
    open();
    chooseArea(kForestEdge);
    EXPECT_FALSE(companionEntry(kDorn)->getButton()->isEnabled()) << "120 is more than 100";
    tapEntry(companionEntry(kBram));  // 50 left
    struct Case {
        int id;
        bool enabled;
    };
    // With 50 left, Mira at 30 stays open while Lila at 80 and Dorn at 120 close. An entry that is
    // too dear shows the money text in place of its level.
    for (const Case& c : {Case{kMira, true}, Case{kLila, false}, Case{kDorn, false}}) {
        SCOPED_TRACE(c.id);
        myui::TapItemToggle* entry = companionEntry(c.id);
        EXPECT_EQ(entry->getButton()->isEnabled(), c.enabled);
        EXPECT_EQ(entry->getAnyText2Label()->isVisible(), !c.enabled) << "the not-enough-money text";
        EXPECT_EQ(entry->getLevelText()->isVisible(), c.enabled);
    }
    tapEntry(companionEntry(kBram));
    EXPECT_TRUE(companionEntry(kLila)->getButton()->isEnabled()) << "unselecting gives the money back";
}

// A refusal must leave the file and the shared records exactly as they were.
TEST_F(PrepareWindow, ARefusedSetOutChangesNothing) {
    // moneyTakenLater is removed after Bram has been ticked, when the window has already found him
    // affordable.
    struct Case {
        const char* what;
        int money;
        int power;
        int moneyTakenLater;
    };
    // The first case has 4 power where 5 are needed. The second has enough power, but 300 - 280
    // leaves 20 for a hire of 50.
    for (const Case& c : {Case{"too little power", 300, 4, 0}, Case{"too little money for the hire", 300, 21, 280}}) {
        SCOPED_TRACE(c.what);
        // Both cases run within one test, so SetUp does not clean up between them. Without this
        // the second would start with the first one's area and companion rows.
        testsupport::emptyPlayerTables(manager::DataManager::sharedManager()->getGameDataConnection(),
                                       {"user_area", "user_companion"});
        chooseBram(c.money, 0, c.power);
        model::_User::ptr user = model::_User::get();
        user->money -= c.moneyTakenLater;  // spent elsewhere while the window was open
        user.save();
        // Taken after the money is gone, so that only changes made by the departure itself can
        // show up as a difference.
        const std::string before = snapshot();
        // Called directly because Done would answer too little power with the refill offer. The
        // departure must make its own checks of power and money.
        EXPECT_FALSE(window_->gotoAdventure());
        EXPECT_EQ(snapshot(), before) << "the file";
        EXPECT_EQ(user->money, c.money - c.moneyTakenLater) << "the shared player record";
        EXPECT_EQ(model::_UserArea::get(kForestEdge)->in_adventure, 0);
        // The new mark is cleared only by setting out, so it must survive the refusal.
        EXPECT_EQ(model::_UserArea::get(kForestEdge)->is_new, 1);
        EXPECT_EQ(model::_UserCompanion::get(kBram)->in_adventure, 0);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->getType(), myui::AdventurePrepare::kDialogError);
        answer(dialog(), true);
        EXPECT_FALSE(window_->getIsGotoAdventure());
        // Takes the old window off the stage, so that taps in the next case cannot land on it.
        window_->removeFromParent();
        TestHarness::step();
    }
}

// With one stone and 4 power, accepting the offer spends the stone, fills the bar and goes
// straight on to the confirmation, with no second tap on Done.
TEST_F(PrepareWindow, TooLittlePowerOffersTheRefillThatLeadsToTheConfirmation) {
    chooseBram(300, 1, 4);
    finish();
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(dialog()->getType(), myui::AdventurePrepare::kDialogMagicItem);
    answer(dialog(), true);
    const model::_User::ptr user = model::_User::get();
    EXPECT_EQ(user->pay_item, 0);
    EXPECT_EQ(user->getAdventurePower(), user->getAdventureMaxPower());
    // A different dialog from the one just answered, so it is fetched again.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getType(), myui::AdventurePrepare::kDialogConfirm);
    answer(dialog(), true);
    EXPECT_TRUE(window_->getIsGotoAdventure());
}

TEST_F(PrepareWindow, WithoutAMagicStoneTheNoticeClosesAndThePlayerStaysWithTheCompanions) {
    chooseBram(300, 0, 4);
    finish();
    // Taken with the offer already open, so it covers accepting the offer as well as closing the
    // notice.
    const std::string before = snapshot();
    answer(dialog(), true);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getType(), myui::AdventurePrepare::kDialogNoMagicItem);
    // Listening starts just before the notice is answered, so the count belongs to that tap alone.
    auto heard = testsupport::BusRecorder::listen({myui::AdventurePrepare::kCloseEvent});
    answer(dialog(), true);
    EXPECT_EQ(heard->count(myui::AdventurePrepare::kCloseEvent), 0) << "the window stays open";
    EXPECT_TRUE(window_->getCompanionWindow()->isVisible());
    EXPECT_TRUE(companionEntry(kBram)->isSelected());
    EXPECT_EQ(snapshot(), before);
}

// Going back only changes which list is shown and keeps the ticks. Leaving altogether is done from
// the area list.
TEST_F(PrepareWindow, BackReturnsToTheAreasAndCloseEndsWithoutSettingOut) {
    chooseBram(300, 0, 21);
    TestHarness::tap(window_->getCompanionWindow()->getBackButton());
    TestHarness::step();
    EXPECT_TRUE(window_->getAreaWindow()->isVisible());
    EXPECT_TRUE(companionEntry(kBram)->isSelected()) << "the choice stays";
    // The close event is how the window reports that it is done, and getIsGotoAdventure() tells
    // whether the player set out. Here it must fire exactly once, with that answer false.
    auto heard = testsupport::BusRecorder::listen({myui::AdventurePrepare::kCloseEvent});
    TestHarness::tap(window_->getAreaWindow()->getCancelButton());
    TestHarness::step();
    EXPECT_EQ(heard->count(myui::AdventurePrepare::kCloseEvent), 1);
    EXPECT_FALSE(window_->getIsGotoAdventure());
}

}  // namespace
}  // namespace adventuretest
