// The equipment screens and the rule behind them: a change moves one piece between inventory and
// slot in one transaction, the view shows the battle character's own values, and the lesson keeps
// the player on its one path while reporting each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Mapping/database_error.h"
#include "Model/BattleChara.h"
#include "Model/EquipmentChange.h"
#include "Model/_Companion.h"
#include "Model/_User.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserItem.h"
#include "Model/_UserTutorial.h"
#include "PlayerData.h"
#include "Scene/SceneChanger.h"
#include "TestDatabases.h"
#include "UI/AlchemyWindow.h"
#include "UI/BattleCharaDetail.h"
#include "UI/EquipmentItemDetail.h"
#include "UI/EquipmentItemSelectWindow.h"
#include "UI/EquipmentSelectWindow.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TabWindow.h"
#include "UI/TapItemBase.h"
#include "Util/ScriptRunner.h"

namespace alchemyscreen {
namespace {

constexpr int kWoodenStaff = 210;   // weapon, matk 8, characters 1 and 2
constexpr int kApprenticeWand = 214;  // weapon, matk 20, light 0.6, characters 1 and 2
constexpr int kTravellerCoat = 222;  // armour, hp 20, def 8, mdef 5, fire 0.9
constexpr int kHerbSickle = 230;     // weapon for characters 20 and 22 only
constexpr int kWandCompound = 9;    // makes the Apprentice Wand
constexpr int kBram = 1;             // companion 1 is character 2

// Fixture for the equipment tests: a player with empty slots and one hired companion, a recorder
// on the script calls and scene changes, and helpers that act on the model directly or through the
// views.
class EquipmentScreens : public PlayerData {
protected:
    // The base set-up comes first, because the tables emptied and filled below belong to the
    // player data it prepares.
    void SetUp() override {
        PlayerData::SetUp();
        marrowdin::Database& db = manager::DataManager::sharedManager()->getGameDataConnection();
        // No slot rows and no companions remain, so a slot starts without a row, not with a row
        // holding item 0.
        testsupport::emptyPlayerTables(db, {"user_equipment", "user_companion"});
        marrowdin::Transaction hiring(db);
        // This is the id of the user_companion row. It differs in meaning from kBram, the
        // companion's id, and from 2, the character's id: open takes the row id, wear the
        // character's.
        bram_ = static_cast<int>(model::_UserCompanion::add(model::_Companion::findOne(kBram), 1).get_id());
        hiring.commit();
        recorder_ = Recorder::make();
        // Listening starts before any test body, so script calls sent while a list or view opens
        // are counted too.
        recorder_->listen(util::ScriptRunner::kCallEvent);
        recorder_->listen(scene::SceneChanger::kSceneChangeKey);
    }
    void TearDown() override {
        // Taken off while the fixture still holds the recorder, and before the base class clears
        // up.
        event::EventManager::sharedManager()->removeListener(recorder_.get());
        PlayerData::TearDown();
    }
    // The inventory id of a piece with this item and quality, or 0 if there is none. To wear, 0
    // means "take off", so a lookup that finds nothing would empty the slot: make sure the piece
    // is there before passing it on.
    static std::int64_t pieceOf(int itemId, int quality) {
        model::_UserItem::ptr piece = model::_UserItem::findOne("item_id = %d AND quality = %d", itemId, quality);
        return piece ? piece.get_id() : 0;
    }
    // Null if the character never had anything in this slot. Once a piece has been worn the row
    // stays, with item 0 after it is taken off, so emptiness has two forms.
    static model::_UserEquipment::ptr slot(int charaId, const char* name) {
        return model::_UserEquipment::get(charaId, name);
    }
    // Makes the change in the model without a view. A refused piece comes back as changed = false,
    // while a failed write throws.
    static model::EquipmentChange::Result wear(int charaId, const char* slotName, std::int64_t pieceId) {
        return model::EquipmentChange::apply(charaId, slotName, pieceId);
    }
    // The party list on the stage and the view of entry `id` (0 the player) opened from it.
    myui::BattleCharaDetail* open(int id) {
        // Held in the fixture, so the list lives on through the test body; a second call replaces
        // it with a new one.
        list_ = myui::EquipmentSelectWindow::create();
        scene_->addChild(list_.get());
        step();
        // Entries are grouped by tab; the party members are read from tab 1, and at() throws if
        // that tab is missing.
        const myui::TabWindow::ItemMap entries = list_->getTabWindow()->getItems();
        // The tap event is sent for the matching entry without touching its button, so whether the
        // button is enabled plays no part. An unknown id sends nothing.
        for (const auto& item : entries.at(1))
            if (item->getId() == id)
                event::EventManager::sharedManager()->sendEvent(event::Event::make(myui::TapItemBase::kTapEvent, item.get()));
        step();
        // The tests check this for null before they use the view.
        return list_->getDetail();
    }
    // Null means that the item is not listed, which some tests expect.
    static myui::ItemSelectPanel* panelOf(myui::ItemSelectWindowBase* window, int itemId) {
        for (const auto& panel : window->getPanels())
            if (panel->getItemId() == itemId) return panel.get();
        return nullptr;
    }
    // Turns the selection over first and sends the tap afterwards, so listeners meet the new
    // state. Tapping a selected panel therefore deselects it.
    static void tapPanel(myui::ItemSelectPanel* panel) {
        panel->setSelected(!panel->getSelected());
        event::EventManager::sharedManager()->sendEvent(event::Event::make(myui::ItemSelectPanel::kTapEvent, panel));
    }
    // Sends the event alone and leaves the selection as it is.
    static void longPress(myui::ItemSelectPanel* panel) {
        event::EventManager::sharedManager()->sendEvent(event::Event::make(myui::ItemSelectPanel::kLongPressEvent, panel));
    }

    int bram_ = 0;
    platform::RefPtr<Recorder> recorder_;
    platform::RefPtr<myui::EquipmentSelectWindow> list_;
};

// Goes through the three kinds of change: into an empty slot, from one piece to another, and back
// to empty. The number of staffs in slot and inventory together stays at two.
TEST_F(EquipmentScreens, WearingAndTakingOffMovesOneEqualPiece) {
    give(kWoodenStaff, {80, 30});
    // The piece is looked up by its quality, because that is what tells two pieces of one item
    // apart.
    const auto first = wear(1, "weapon", pieceOf(kWoodenStaff, 80));
    ASSERT_TRUE(first.changed);
    // The slot was empty, and an empty slot reports 0 as its old item.
    EXPECT_EQ(first.oldItemId, 0);
    EXPECT_EQ(slot(1, "weapon")->item_id, kWoodenStaff);
    EXPECT_EQ(slot(1, "weapon")->quality, 80);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 1) << "the worn piece left the inventory";

    // Another piece of the same item: the quality-80 piece comes back, the count is unchanged.
    ASSERT_TRUE(wear(1, "weapon", pieceOf(kWoodenStaff, 30)).changed);
    EXPECT_EQ(slot(1, "weapon")->quality, 30);
    // One staff went in and one came back, so the inventory holds 2 - 1 + 1 - 1 = 1.
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 1);
    // Checked by item and quality, not by id: the piece that returns is an equal one and may have
    // a new id.
    EXPECT_NE(pieceOf(kWoodenStaff, 80), 0) << "an equal piece is back";

    // Taking it off ("none") empties the slot and returns the piece.
    const auto off = wear(1, "weapon", 0);
    ASSERT_TRUE(off.changed);
    EXPECT_EQ(off.oldItemId, kWoodenStaff);
    // The row itself stays; item and quality are both set to zero.
    EXPECT_EQ(slot(1, "weapon")->item_id, 0);
    EXPECT_EQ(slot(1, "weapon")->quality, 0);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 2);
    EXPECT_EQ(model::_UserItem::count("item_id = %d AND quality = 30", kWoodenStaff), 1);
    // Three changes, still one row: the slot is updated in place and does not collect a row per
    // change.
    EXPECT_EQ(model::_UserEquipment::count("chara_id = 1 AND category = 'weapon'"), 1) << "one row per slot";
}

// A worn piece has left the inventory, so its old id is no longer good for anyone else.
TEST_F(EquipmentScreens, APieceWornByOneMemberCannotBeWornByAnother) {
    give(kWoodenStaff, {60});
    // The id is kept from before the change, as a view with an outdated list might still hold it.
    const std::int64_t staff = pieceOf(kWoodenStaff, 60);
    ASSERT_TRUE(wear(1, "weapon", staff).changed);
    // Bram (character 2) may wear staffs, but this one is on the player now.
    EXPECT_FALSE(wear(2, "weapon", staff).changed);
    // Either form of an empty slot will do: no row at all, or a row with item 0.
    EXPECT_FALSE(slot(2, "weapon") && slot(2, "weapon")->item_id != 0);
    EXPECT_EQ(slot(1, "weapon")->item_id, kWoodenStaff);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 0);

    // Nor does Bram's weapon list offer it.
    myui::BattleCharaDetail* view = open(bram_);
    ASSERT_NE(view, nullptr);
    // Opens the list as Bram's weapon slot would, to see that the offer agrees with the refusal
    // above.
    view->showEquipmentWindow("weapon");
    EXPECT_EQ(panelOf(view->getItemListWindow(), kWoodenStaff), nullptr);

    // A piece the character may not wear, or not in that slot, is refused and stays put.
    give(kHerbSickle, {50});
    give(kTravellerCoat, {50});
    // The sickle is a weapon, but not for character 1; the coat is armour and so wrong for the
    // weapon slot. Each is refused for its own reason.
    EXPECT_FALSE(wear(1, "weapon", pieceOf(kHerbSickle, 50)).changed);
    EXPECT_FALSE(wear(1, "weapon", pieceOf(kTravellerCoat, 50)).changed);
    // A refusal must not take the piece out of the inventory on the way.
    EXPECT_NE(pieceOf(kHerbSickle, 50), 0);
    EXPECT_NE(pieceOf(kTravellerCoat, 50), 0);
    EXPECT_EQ(slot(1, "weapon")->item_id, kWoodenStaff);
}

// Piece and slot change together or not at all, whether the model is called directly or through
// the view.
TEST_F(EquipmentScreens, AFailedWriteChangesNothing) {
    give(kWoodenStaff, {70, 40});
    // The first change has to succeed before the trigger is set: it creates the slot row that the
    // later ones update.
    ASSERT_TRUE(wear(1, "weapon", pieceOf(kWoodenStaff, 70)).changed);
    // Opened while the database still works, so the view shows the quality-70 staff that it has to
    // keep showing.
    myui::BattleCharaDetail* view = open(0);
    ASSERT_NE(view, nullptr);
    marrowdin::Database& db = manager::DataManager::sharedManager()->getGameDataConnection();
    // Fires on updates of a slot row only. In a slot without a row the change would be an insert
    // and pass by this trigger.
    db.dbExecQuery("CREATE TRIGGER full BEFORE UPDATE ON user_equipment BEGIN "
                   "SELECT RAISE(ABORT, 'database or disk is full'); END;");
    // The model hands the error to its caller; the view, tested next, turns it into a false
    // result.
    EXPECT_THROW(wear(1, "weapon", pieceOf(kWoodenStaff, 40)), marrowdin::database_error);
    // The view's change is a tap handler: it must keep the game running and show the old piece.
    EXPECT_NO_THROW(EXPECT_FALSE(view->changeEquipment("weapon", pieceOf(kWoodenStaff, 40))));
    // Taking off updates the same row, so it has to fail in the same way and keep the staff on.
    EXPECT_NO_THROW(EXPECT_FALSE(view->changeEquipment("weapon", 0)));
    db.dbExecQuery("DROP TRIGGER full;");
    EXPECT_EQ(slot(1, "weapon")->item_id, kWoodenStaff);
    EXPECT_EQ(slot(1, "weapon")->quality, 70);
    // Just the quality-40 staff: it was not consumed by the failed changes, and the worn one was
    // not returned.
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 1);
    EXPECT_NE(pieceOf(kWoodenStaff, 40), 0);
    EXPECT_EQ(pieceOf(kWoodenStaff, 70), 0) << "no copy of the worn piece appeared";
    // The button must not run ahead of the data and show a piece that was not put on.
    EXPECT_EQ(view->getSlotButton(0)->getTitleForState(platform::ControlState::Normal), "Wooden Staff");
    // And once the fault is gone the same change goes through.
    EXPECT_TRUE(view->changeEquipment("weapon", pieceOf(kWoodenStaff, 40)));
    EXPECT_EQ(slot(1, "weapon")->quality, 40);
}

// Compares the view with a battle character built on its own, so the two cannot drift apart
// unnoticed.
TEST_F(EquipmentScreens, TheStatsShownAreTheBattleCharactersOwn) {
    // The qualities are the two ends of the scale. At 100 a value gains a quarter and at 0 it
    // loses one: 20 becomes 25 for the wand's matk and 15 for the coat's hp.
    give(kApprenticeWand, {100});
    give(kTravellerCoat, {0});
    ASSERT_TRUE(wear(1, "weapon", pieceOf(kApprenticeWand, 100)).changed);
    ASSERT_TRUE(wear(1, "armor", pieceOf(kTravellerCoat, 0)).changed);
    myui::BattleCharaDetail* view = open(0);
    ASSERT_NE(view, nullptr);

    // The character as a battle sets it up: its stats with the equipment bonus added.
    platform::RefPtr<model::BattleChara> fighter(model::BattleChara::create());
    ASSERT_TRUE(fighter->setupUser(model::_User::get()));
    // Comes after setupUser and before any stat is read, so the fighter's values below include the
    // equipment.
    fighter->appendEquipmentParam();
    const model::BattleChara::EquipmentBonus bonus = fighter->getEquipmentBonus();
    EXPECT_EQ(bonus.matk, 25) << "matk 20 at quality 100";
    EXPECT_EQ(bonus.hp, 15) << "hp 20 at quality 0";

    // Reads a label as a number. std::stoi accepts a leading sign, so "+25" gives 25 and "+0"
    // gives 0; text without a number would throw.
    auto number = [](platform::Label* label) { return std::stoi(label->getString()); };
    // The order is part of the test: a row's position is also the index for getBonusText, from 0
    // for hp to 7 for luck. A row moved here would be checked against another stat's bonus.
    const std::vector<std::pair<platform::Label*, int>> shown = {
        {view->getHpText(), fighter->getMaxHp()},
        {view->getMpText(), fighter->getMaxMp()},
        {view->getAtkText(), fighter->getBaseStat(model::BattleChara::kAtk)},
        {view->getDefText(), fighter->getBaseStat(model::BattleChara::kDef)},
        {view->getMatkText(), fighter->getBaseStat(model::BattleChara::kMAtk)},
        {view->getMdefText(), fighter->getBaseStat(model::BattleChara::kMDef)},
        {view->getAgiText(), static_cast<int>(fighter->getAgi())},
        {view->getLuckText(), static_cast<int>(fighter->getLuck())},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_NE(shown[i].first, nullptr);
        // The view shows the value without equipment and the bonus beside it, so their sum has to
        // be the fighter's total.
        EXPECT_EQ(number(shown[i].first) + number(view->getBonusText(static_cast<int>(i))), shown[i].second)
            << "stat " << i << ": the view's value and bonus make the battle's value";
    }
    // Index 4 is matk, where the wand adds 25. The label holds the whole equipment bonus, not just
    // what the quality adds.
    EXPECT_EQ(view->getBonusText(4)->getString(), "+25");
    EXPECT_EQ(view->getBonusText(1)->getString(), "+0") << "no bonus reads +0";
    EXPECT_EQ(view->getSlotButton(0)->getTitleForState(platform::ControlState::Normal), "Apprentice Wand");
    EXPECT_TRUE(view->getSlotQuality(0)->isVisible());
    EXPECT_EQ(view->getSlotQuality(0)->getString(), "Q100");
    // Weapon and armour are both worn here, so slot 1 is another, empty one.
    EXPECT_FALSE(view->getSlotQuality(1)->isVisible()) << "an empty slot shows no quality";
    EXPECT_EQ(view->getSlotButton(1)->getTitleForState(platform::ControlState::Normal), "None");
}

// The worn staff is the only one owned, so it can be listed only if the window counts the slot as
// well as the inventory.
TEST_F(EquipmentScreens, TheWornItemIsListedAndConfirmingItChangesNothing) {
    give(kWoodenStaff, {55});
    ASSERT_TRUE(wear(1, "weapon", pieceOf(kWoodenStaff, 55)).changed);
    myui::BattleCharaDetail* view = open(0);
    ASSERT_NE(view, nullptr);
    view->showEquipmentWindow("weapon");
    // This pointer is good until a panel is tapped; the view then gives up the list and goes on to
    // the quality window.
    myui::EquipmentItemSelectWindow* list = view->getItemListWindow();
    myui::ItemSelectPanel* staff = panelOf(list, kWoodenStaff);
    ASSERT_NE(staff, nullptr) << "listed although no other piece is owned";
    EXPECT_TRUE(staff->getSelected());
    // The one counted is the worn piece, since the inventory holds none.
    EXPECT_EQ(staff->getNumText()->getString(), "x1");
    EXPECT_FALSE(list->getBlankPanel()->getSelected());

    // The panel was selected, so the tap deselects it; the quality window has to open all the
    // same.
    tapPanel(staff);
    step();
    myui::SameItemSelectWindow* qualities = view->getQualityWindow();
    ASSERT_NE(qualities, nullptr);
    EXPECT_EQ(view->getItemListWindow(), nullptr);
    ASSERT_EQ(qualities->getSelectPieceIds().size(), 1u) << "the worn piece is pre-selected";
    // The worn piece has no inventory row, so it appears under a negative id, apart from real
    // pieces and from the 0 for "none".
    EXPECT_LT(qualities->getSelectPieceIds().front(), 0);
    qualities->onFinish();
    EXPECT_EQ(view->getQualityWindow(), nullptr);
    EXPECT_EQ(slot(1, "weapon")->quality, 55);
    // Confirming the worn piece must not bring a copy of it into the inventory.
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 0);

    // The "none" entry of a filled slot takes the piece off.
    view->showEquipmentWindow("weapon");
    // The blank panel has no quality to choose, so this tap alone makes the change, with no second
    // window in between.
    tapPanel(view->getItemListWindow()->getBlankPanel());
    EXPECT_EQ(slot(1, "weapon")->item_id, 0);
    EXPECT_NE(pieceOf(kWoodenStaff, 55), 0);
    EXPECT_EQ(view->getSlotButton(0)->getTitleForState(platform::ControlState::Normal), "None");
    view->showEquipmentWindow("weapon");
    EXPECT_TRUE(view->getItemListWindow()->getBlankPanel()->getSelected()) << "an empty slot selects none";
}

// Only the equipment is locked during an adventure; looking at skills and leaving the view remain
// possible.
TEST_F(EquipmentScreens, AMemberOnAnAdventureCannotChangeEquipment) {
    model::_UserCompanion::ptr row = model::_UserCompanion::findOne("id=%d", bram_);
    row->in_adventure = 1;
    // Saved before the view opens, so that the view finds the member already away.
    row.save();
    myui::BattleCharaDetail* view = open(bram_);
    ASSERT_NE(view, nullptr);
    // Goes over every slot, so a slot added later is covered too.
    for (int i = 0; i < myui::BattleCharaDetail::kSlotCount; ++i) EXPECT_FALSE(view->getSlotButton(i)->isEnabled()) << i;
    EXPECT_TRUE(view->getInfoNode()->isVisible());
    EXPECT_EQ(view->getInfoText()->getString(), "On an adventure: equipment is locked.");
    EXPECT_TRUE(view->getSkillButton()->isEnabled());
    EXPECT_TRUE(view->getOkButton()->isEnabled());
}

// The card shows the item's own value and, next to it, what the quality adds or takes away.
TEST_F(EquipmentScreens, TheItemCardShowsWhatTheQualityAdds) {
    // One card: the item, its quality and the expected texts for a single stat. The index counts
    // as in the character view, so 4 is matk and 0 is hp.
    struct Case {
        int itemId;
        int quality;
        int stat;  // index of the stat to look at
        const char* value;
        const char* ext;
        int icons;
    };
    // The middle quality, 50, is neutral. Above and below it the extra runs up to a quarter of the
    // value: 20 gives +5 at 100 and -5 at 0.
    const Case cases[] = {
        {kApprenticeWand, 100, 4, "20", "+5", 1},  // a weapon's light 0.6 is above its 0.5
        {kApprenticeWand, 0, 4, "20", "-5", 1},
        {kApprenticeWand, 50, 4, "20", "+0", 1},
        {kTravellerCoat, 50, 0, "20", "+0", 0},  // an armour's fire 0.9 is not above its 1.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.itemId) + " at " + std::to_string(c.quality));
        myui::EquipmentItemDetail* card = myui::EquipmentItemDetail::create();
        // All texts and icons are in place straight after this call; the card needs neither a
        // scene nor a frame for these checks.
        card->setup(c.itemId, c.quality);
        EXPECT_EQ(card->getStatText(c.stat)->getString(), c.value);
        EXPECT_EQ(card->getExtText(c.stat)->getString(), c.ext);
        EXPECT_EQ(card->getAttributeIconRoot()->getChildrenCount(), static_cast<std::size_t>(c.icons));
        // The text fills the place of the icons, so exactly one of the two is seen.
        EXPECT_EQ(card->getAttributeText()->isVisible(), c.icons == 0);
        // Shown for the wand, the weapon in this table, and hidden for the coat.
        EXPECT_EQ(card->getAttackInfo()->isVisible(), c.itemId == kApprenticeWand);
        // The player (1) and Bram (2) may wear both.
        EXPECT_EQ(card->getCharaRoot()->getChildrenCount(), 2u);
    }
}

// Joins the two screens: the alchemy window offers the item card when its product is equipment.
TEST_F(EquipmentScreens, TheAlchemyWindowShowsTheCardOfAnEquipmentProduct) {
    // Has to come before create, because a window whose level is not reached closes at once.
    setAlchemyLevel(20);
    myui::AlchemyWindow* window = myui::AlchemyWindow::create(kWandCompound);
    ASSERT_NE(window, nullptr);
    scene_->addChild(window);
    step();
    ASSERT_NE(window->getItemDetailButton(), nullptr);
    ASSERT_TRUE(window->getItemDetailButton()->isVisible()) << "the wand is equipment";
    // Fires the button's own action, so the link from the button to the card is tested as well.
    window->getItemDetailButton()->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    myui::EquipmentItemDetail* card = nullptr;
    // The window gives no access to the card, so it is searched for among the direct children.
    for (const auto& child : window->getChildren())
        if (auto* found = platform::dyncast<myui::EquipmentItemDetail>(child.get())) card = found;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getNameLabel()->getString(), "Apprentice Wand");
    // No material has been chosen yet, and the card then shows the neutral quality of 50, which is
    // why the extra below reads +0.
    EXPECT_EQ(card->getQualityLabel()->getString(), "Q50");
    EXPECT_EQ(card->getExtText(4)->getString(), "+0");
    // Closing takes the card off the window, while the window itself stays until it is removed
    // below.
    card->onClose();
    EXPECT_EQ(card->getParent(), nullptr);
    window->removeFromParent();
}

// Walks the lesson from the party list to the closed view. At each stage the one way on is enabled
// and the others are locked.
TEST_F(EquipmentScreens, TheLessonKeepsToItsPathAndReportsEachStep) {
    // The lesson runs with 15 cleared and 16 still open; the last part checks that closing the
    // view clears 16.
    clearTutorials({15});
    // Two weapons are given, so that the list has a second panel which the lesson must lock.
    give(kApprenticeWand, {45});
    give(kWoodenStaff, {50});
    // Built by hand to look at the list's locks before anything is tapped. The call to open below
    // makes a new list and puts it in list_, so these checks have to come first.
    list_ = myui::EquipmentSelectWindow::create();
    scene_->addChild(list_.get());
    step();
    EXPECT_FALSE(list_->getTabWindow()->getCancelButton()->isEnabled());
    const myui::TabWindow::ItemMap entries = list_->getTabWindow()->getItems();
    for (const auto& item : entries.at(1))
        EXPECT_EQ(item->getButton()->isEnabled(), item->getId() == 0) << "only the player can be opened";

    myui::BattleCharaDetail* view = open(0);
    ASSERT_NE(view, nullptr);
    // Slot 0, the weapon, is the one left open; all others are locked.
    for (int i = 0; i < myui::BattleCharaDetail::kSlotCount; ++i)
        EXPECT_EQ(view->getSlotButton(i)->isEnabled(), i == 0) << "slot " << i;
    EXPECT_FALSE(view->getSkillButton()->isEnabled());
    EXPECT_FALSE(view->getOkButton()->isEnabled());

    // Uses the button this time instead of showEquipmentWindow, since the enabled button is the
    // path the lesson leaves.
    view->getSlotButton(0)->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    myui::EquipmentItemSelectWindow* list = view->getItemListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->getCancelButton()->isEnabled());
    // The staff fits the player too, so its panel is locked by the lesson and not by the item's
    // own rules.
    for (const auto& panel : list->getPanels())
        EXPECT_EQ(panel->isEnabled(), panel->getItemId() == kApprenticeWand) << "panel of item " << panel->getItemId();

    tapPanel(panelOf(list, kApprenticeWand));
    step();
    myui::SameItemSelectWindow* qualities = view->getQualityWindow();
    ASSERT_NE(qualities, nullptr);
    EXPECT_FALSE(qualities->getCancelButton()->isEnabled());
    // The way on is closed until the player has looked at the item card, which the long press
    // below opens.
    EXPECT_FALSE(qualities->getOkButton()->isEnabled());
    // One wand is owned and nothing is worn, so the first panel is that wand.
    myui::ItemSelectPanel* wand = qualities->getPanels().front().get();
    longPress(wand);
    EXPECT_NE(view->getItemDetail(), nullptr);
    EXPECT_TRUE(qualities->getOkButton()->isEnabled()) << "the card opens the way on";
    // The long press chose nothing; this tap selects the wand, and onFinish then puts it on.
    tapPanel(wand);
    qualities->onFinish();
    EXPECT_EQ(slot(1, "weapon")->item_id, kApprenticeWand);
    // Once the wand is worn the locks change over: the slot closes and OK, the way out, opens.
    EXPECT_FALSE(view->getSlotButton(0)->isEnabled());
    EXPECT_TRUE(view->getOkButton()->isEnabled());
    // Everything sent since SetUp, compared as a whole. The party list was opened twice, and even
    // so no number may repeat.
    EXPECT_EQ(recorder_->numbers(util::ScriptRunner::kCallEvent), (std::vector<int>{3, 4, 5, 6, 7}));

    // Checked just before onOk, so that clearing 16 can be put down to the closing and to nothing
    // earlier.
    EXPECT_FALSE(model::_UserTutorial::isClear(16));
    view->onOk();
    EXPECT_TRUE(model::_UserTutorial::isClear(16)) << "closing the view ends the lesson";
    EXPECT_EQ(recorder_->count(scene::SceneChanger::kSceneChangeKey), 0) << "the change is queued";
    // What a screen's frame does first: the queued events go out.
    event::EventManager::sharedManager()->execute(0);
    EXPECT_EQ(recorder_->count(scene::SceneChanger::kSceneChangeKey), 1);
}

}  // namespace
}  // namespace alchemyscreen
