/*
 * Takes the alchemy window from opening through choosing pieces to the end of its effect, and
 * checks both what it shows and what it writes to the player's database. A typical test fills the
 * inventory with give, opens a window for one compound, selects pieces, starts the alchemy and
 * counts user_item rows. Window, pad and effect report through the shared event manager, so a
 * recorder has to listen before the action whose events it counts. The rows change at the start
 * itself, so they can be checked at once, while the close event comes after the effect has played.
 * The last test lays out an effect without a window.
 */
#include <string>
#include <vector>

#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Model/_Compound.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "PlayerData.h"
#include "UI/AlchemyEffect.h"
#include "UI/AlchemyWindow.h"
#include "UI/NumPad.h"
#include "platform/app/Director.h"
#include "platform/testing/TestHarness.h"

namespace alchemyscreen {
namespace {

using platform::TestHarness;

constexpr int kSalve = 1;        // leaf, root and water, one each; goods; type "a"
constexpr int kIronIngot = 5;    // needs alchemy level 3
constexpr int kPureSpirit = 120; // additive, factor 1.2 for type "a"
constexpr int kNoMaterial = 99;  // added by the test below

// Fixture for the window tests: open puts a window on the scene, and usePad and text keep the
// number pad and the expected messages out of the test bodies.
class AlchemyWindowTest : public PlayerData {
protected:
    // Gives back whatever create returned, which may be null or a window that has already closed
    // itself. Callers check for null first and then, where it matters, isClosed.
    myui::AlchemyWindow* open(int compoundId) {
        myui::AlchemyWindow* window = myui::AlchemyWindow::create(compoundId);
        // A window that closed during create is not put on the scene, so it has no parent to be
        // removed from later.
        if (window && !window->isClosed()) {
            scene_->addChild(window);
            // One frame runs after the window enters the scene, so the tests look at it as it is
            // once shown.
            step();
        }
        return window;
    }

    // Looks through the window's direct children only. The null result is used too: the range test
    // takes it as proof that the pad is gone.
    static myui::NumPad* padOf(myui::AlchemyWindow* window) {
        for (const auto& child : window->getChildren())
            if (auto* pad = platform::dyncast<myui::NumPad>(child.get())) return pad;
        return nullptr;
    }

    // Opens the pad, leaves `value` in it and confirms (or cancels) it.
    void usePad(myui::AlchemyWindow* window, int value, bool confirm = true) {
        // Goes through the window's own handler, so the pad is wired to the window as in play; the
        // step then lets it appear before it is looked up.
        window->onSelectMakeNum();
        step();
        myui::NumPad* pad = padOf(window);
        // A fatal assertion returns from this helper only. The calling test goes on and fails at
        // its own checks.
        ASSERT_NE(pad, nullptr);
        // Sets the value directly instead of pressing keys, which lets a test try numbers such as
        // -5.
        pad->setNum(value);
        if (confirm) {
            pad->onFinish();
        } else {
            pad->onCancel();
        }
        step();
    }

    // Reads the expected wording from the system texts, so a test names the message's key and
    // still holds when the wording is edited.
    static std::string text(const char* key) { return model::_SystemText::get(key); }
};

TEST_F(AlchemyWindowTest, OpeningFollowsTheLevelAndThePiecesOwned) {
    // A data slip: a compound without any material must not make products from nothing.
    manager::DataManager::sharedManager()->getMasterDataConnection().dbExecQuery(
        "INSERT OR IGNORE INTO Compound (id, m_id1, m_val1, m_id2, m_val2, m_id3, m_val3, m_id4, m_val4, "
        "m_id5, m_val5, r_id, r_val, level, cost, exp, type) VALUES "
        "(99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31, 1, 1, 0, 10, 'a');");
    // One opening: what the player owns and how the window must react. The message stays null for
    // a window that closes at once, because the checks that read it are skipped there.
    struct Case {
        const char* what;
        int compound;
        bool givePieces;
        bool closesAtOnce;
        bool controls;
        const char* message;
    };
    // The last row hands out pieces as well, so its "not enough" message cannot come from an empty
    // inventory; it has to come from the compound having no material.
    const std::vector<Case> cases = {
        {"level not reached", kIronIngot, true, true, false, nullptr},
        {"no pieces", kSalve, false, false, false, "alchemy.window.message.notenough"},
        {"one make possible", kSalve, true, false, true, "alchemy.window.message.begin"},
        {"no material at all", kNoMaterial, true, false, false, "alchemy.window.message.notenough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.givePieces) {
            // Each number is the quality of one piece, so every listed item gets three pieces.
            for (int item : {1, 2, 3, 4, 6}) give(item, {20, 30, 40});
        }
        auto recorder = Recorder::make();
        // Listening has to begin before open: in the level row the close event is sent while the
        // window is being opened, and a later recorder would count 0 instead of 1.
        recorder->listen(myui::AlchemyWindow::kCloseEvent);
        myui::AlchemyWindow* window = open(c.compound);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isClosed(), c.closesAtOnce);
        EXPECT_EQ(recorder->count(myui::AlchemyWindow::kCloseEvent), c.closesAtOnce ? 1 : 0);
        // A window that closed at once is not on the scene, so the checks on its controls and the
        // removal are left out for it.
        if (!c.closesAtOnce) {
            EXPECT_EQ(window->isControlEnabled(), c.controls);
            // The four buttons have to agree with isControlEnabled one by one, so a button left
            // out of the switch shows up here.
            for (platform::ControlButton* b : {window->getMakeNumButton(), window->getUseItemButton(),
                                               window->getLowButton(), window->getHighButton()})
                EXPECT_EQ(b->isEnabled(), c.controls);
            EXPECT_EQ(window->getMessageText()->getString(), text(c.message));
            // Whatever the player tries, a window that cannot make the compound never gets ready.
            window->onSelectLowAll();
            // Low-all is the quickest way to a full selection, so readiness after it depends on
            // the compound and the inventory alone.
            EXPECT_EQ(window->isEnough(), c.controls);
            EXPECT_EQ(window->getOkButton()->isEnabled(), c.controls);
            if (!c.controls) {
                // Calls the handler directly, past the disabled button, to show that the start
                // itself refuses and does not rely on the button's state.
                window->onAlchemyStart();
                EXPECT_EQ(window->getEffect(), nullptr);
                EXPECT_EQ(model::_UserItem::count("item_id = 31"), 0) << "nothing was made";
            }
            window->removeFromParent();
        }
        // Each row has its own recorder with counts from zero; it leaves the manager before it
        // goes out of scope at the end of the round.
        event::EventManager::sharedManager()->removeListener(recorder.get());
        // The rows share one player, so without this reset the pieces of the first row would still
        // be there for the "no pieces" row.
        resetPlayer();
    }
}

// Both slots of this compound ask for item 1, so the slots compete for the same pieces and have to
// leave each other's choice alone.
TEST_F(AlchemyWindowTest, OneItemInTwoSlotsUsesTwoDifferentPieces) {
    // Slots 1 and 2 each take one piece of item 1, and the zero ids leave the other three slots
    // unused. OR IGNORE keeps a row 98 that is already there instead of failing on it.
    manager::DataManager::sharedManager()->getMasterDataConnection().dbExecQuery(
        "INSERT OR IGNORE INTO Compound (id, m_id1, m_val1, m_id2, m_val2, m_id3, m_val3, m_id4, m_val4, "
        "m_id5, m_val5, r_id, r_val, level, cost, exp, type) VALUES "
        "(98, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 31, 1, 1, 0, 10, 'a');");
    give(1, {10, 20, 30});
    myui::AlchemyWindow* window = open(98);
    ASSERT_NE(window, nullptr);
    // A batch takes 1 + 1 pieces of the item, so 3 / 2 gives 1. Counting per slot would give 3 for
    // each of them.
    EXPECT_EQ(window->getMaxNum(), 1) << "three pieces make one batch of two, not three";
    // The lowest pieces go first: one slot gets quality 10 and the other 20, and the 30 is left
    // over.
    window->onSelectLowAll();
    ASSERT_TRUE(window->isEnough());
    const std::vector<std::int64_t> first = window->getMaterialWindow(1)->getSelectPieceIds();
    const std::vector<std::int64_t> second = window->getMaterialWindow(2)->getSelectPieceIds();
    // The sizes are asserted before the first elements are read below; an empty selection would
    // otherwise be indexed.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    // (10 + 20) / 2 = 15. If both slots held the same lowest piece, the result would be 10.
    EXPECT_EQ(window->calcAfterQuality(), 15);
    window->onAlchemyStart();
    ASSERT_NE(window->getEffect(), nullptr);
    EXPECT_EQ(model::_UserItem::count("item_id = 1"), 1) << "both pieces were used";
    // The piece left is the best one, which shows that exactly the two selected pieces were taken.
    EXPECT_EQ(model::_UserItem::count("item_id = 1 AND quality = 30"), 1);
}

// The hooks drive the tutorial script, so their exact order matters: the whole list is compared,
// and a missing, repeated or swapped number fails.
TEST_F(AlchemyWindowTest, MaterialWindowsReportToTheFirstAlchemyTutorial) {
    struct Case {
        // The same taps run in both rows; only the tutorial's state differs, and with it the
        // expected list.
        const char* what;
        bool tutorialCleared;
        std::vector<int> hooks;
    };
    // Tap leaf (empty), close it empty; tap leaf, fill it, close it; tap root, fill it, close it; start.
    const std::vector<Case> cases = {
        {"first alchemy pending", false, {-2, 3, -1, -2, 3, 4, -2, 5, -3}},
        {"first alchemy done", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int item : {1, 2, 3}) give(item, {30});
        // Has to be set before the window is opened, so that the window meets the tutorial as
        // already done.
        if (c.tutorialCleared) clearTutorials({model::_Compound::kFirstAlchemyTutorial});
        myui::AlchemyWindow* window = open(kSalve);
        ASSERT_NE(window, nullptr);
        // Made after open, so anything sent while the window was opening is not part of the
        // expected list.
        auto recorder = Recorder::make();
        recorder->listen(myui::AlchemyWindow::kScriptHookEvent);
        // Opens a slot's material window by a real tap on its entry and closes it again, with or
        // without a choice. Slots count from 1, and a fatal assertion in here leaves the lambda,
        // not the test.
        auto tapAndClose = [&](int slot, bool fill) {
            myui::TapItem* entry = window->getMaterialEntry(slot);
            ASSERT_NE(entry, nullptr);
            TestHarness::tap(entry->getButton());
            step();
            myui::SameItemSelectWindow* materials = window->getMaterialWindow(slot);
            // Being a child of the alchemy window is what counts as shown; after onFinish the
            // parent has to be null again.
            ASSERT_EQ(materials->getParent(), window) << "the tap shows the material's window";
            // Without this the window is confirmed with nothing chosen, which has to send a
            // different hook from a filled one.
            if (fill) materials->autoSelectLow();
            materials->onFinish();
            step();
            EXPECT_EQ(materials->getParent(), nullptr);
        };
        tapAndClose(1, false);
        tapAndClose(1, true);
        tapAndClose(2, true);
        // One piece owned, one chosen and one needed for a single make.
        EXPECT_EQ(window->getMaterialEntry(2)->getAnyTextLabel()->getString(), "Have 1  Chosen 1/1");
        // The third material is filled without opening its window, so no tap of it enters the
        // list, yet the selection is complete for the start.
        window->getMaterialWindow(3)->autoSelectLow();
        window->onAlchemyStart();
        EXPECT_EQ(recorder->numbers(myui::AlchemyWindow::kScriptHookEvent), c.hooks);
        // Ends the effect by hand instead of playing it, so the round leaves no running effect
        // behind.
        if (window->getEffect()) window->getEffect()->onFinishEffect();
        event::EventManager::sharedManager()->removeListener(recorder.get());
        window->removeFromParent();
        resetPlayer();
    }
}

// Follows one selection through a drop from three makes to one: the choices stay, but they no
// longer fit the number.
TEST_F(AlchemyWindowTest, LoweringTheNumberTurnsOverSelectedMaterialsRed) {
    give(1, {30, 45, 60});
    give(2, {35, 50, 55});
    give(3, {40, 40, 70});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    // Three pieces of each material at one per make allow three makes.
    ASSERT_EQ(window->getMaxNum(), 3);
    // The number is raised before selecting, so that low-all takes all three pieces in each slot
    // and leaves some too many afterwards.
    usePad(window, 3);
    window->onSelectLowAll();
    ASSERT_TRUE(window->getOkButton()->isEnabled());
    myui::TapItem* leaf = window->getMaterialEntry(1);
    ASSERT_NE(leaf, nullptr);
    // The normal colour, taken while the selection fits, is what the label has to return to at the
    // end.
    EXPECT_EQ(leaf->getAnyTextLabel()->getColor(), leaf->getColorName());

    usePad(window, 1);
    EXPECT_EQ(window->getNum(), 1);
    // The need follows the number at once: one leaf per make and one make.
    EXPECT_EQ(window->getMaterialWindow(1)->getNeedNum(), 1);
    EXPECT_EQ(window->getMaterialWindow(1)->getSelectedNum(), 3) << "choices stay when the number drops";
    EXPECT_EQ(leaf->getAnyTextLabel()->getString(), "Have 3  Chosen 3/1");
    EXPECT_EQ(leaf->getAnyTextLabel()->getColor(), myui::AlchemyWindow::kOverChosenColor);
    // Too many pieces block the start just as too few do; three chosen for one needed is not a
    // match.
    EXPECT_FALSE(window->isEnough());
    EXPECT_FALSE(window->getOkButton()->isEnabled());
    EXPECT_EQ(window->getMessageText()->getString(), text("alchemy.window.message.begin"));

    // A fresh selection for the lower number makes it ready again, from the other end.
    window->onSelectHighAll();
    EXPECT_TRUE(window->getOkButton()->isEnabled());
    // High-all drops the old choices and takes the best piece of each: 185 / 3 is 61 in whole
    // numbers. The lowest pieces would give (30 + 35 + 40) / 3 = 35.
    EXPECT_EQ(window->calcAfterQuality(), (60 + 55 + 70) / 3);
    EXPECT_EQ(leaf->getAnyTextLabel()->getColor(), leaf->getColorName());
}

// Confirmed values are brought into the range from 1 to getMaxNum, and cancelled ones are dropped.
TEST_F(AlchemyWindowTest, PadValuesAreHeldToTheMakeableRange) {
    for (int item : {1, 2, 3}) give(item, {10, 20, 30, 40});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->getMaxNum(), 4);
    struct Case {
        int typed;
        bool confirm;
        int num;
    };
    // The rows run in order on one window, so each starts from the number before it. That is why
    // the cancelled 2 expects 4, the result of the 99, and the row would need another value
    // elsewhere in the list.
    const std::vector<Case> cases = {{3, true, 3}, {0, true, 1}, {99, true, 4}, {2, false, 4}, {-5, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed) + (c.confirm ? " confirmed" : " cancelled"));
        usePad(window, c.typed, c.confirm);
        EXPECT_EQ(window->getNum(), c.num);
        // The salve takes one water per make, so the need of slot 3 equals the number.
        EXPECT_EQ(window->getMaterialWindow(3)->getNeedNum(), c.num);
        // Every round opens a new pad; a listener left from the round before would answer the next
        // pad's finish as well.
        EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(myui::NumPad::kFinishEvent), 0u)
            << "the window stops listening once the pad is closed";
        EXPECT_EQ(padOf(window), nullptr);
    }
}

// The additive multiplies the average of the materials and has to remain in the inventory after
// the make.
TEST_F(AlchemyWindowTest, TheAdditiveRaisesTheQualityAndIsKept) {
    give(1, {40});
    give(2, {50});
    give(3, {60});
    give(kPureSpirit, {10});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    window->onSelectLowAll();
    // (40 + 50 + 60) / 3 = 50, the value before any additive.
    EXPECT_EQ(window->calcAfterQuality(), 50);
    EXPECT_EQ(window->getUseItemButton()->getTitleForState(platform::ControlState::Normal), text("compound_item.none"));

    window->onSelectUseItem();
    step();
    myui::MultiItemSelectWindow* additives = window->getAdditiveWindow();
    ASSERT_EQ(additives->getParent(), window);
    // Borrowed from the window's panel list, which keeps the panel; it is used for the one tap and
    // not after the window has closed.
    myui::ItemSelectPanel* spirit = nullptr;
    for (const auto& panel : additives->getPanels())
        if (panel->getItemId() == kPureSpirit) spirit = panel.get();
    ASSERT_NE(spirit, nullptr);
    TestHarness::tap(spirit->getButton());
    step();
    EXPECT_EQ(additives->getParent(), nullptr) << "a one-choice window closes on the tap";
    // The choice has to outlast the additive window, since the quality and the start use it later.
    EXPECT_EQ(window->getAdditiveItemId(), kPureSpirit);
    EXPECT_EQ(window->getUseItemButton()->getTitleForState(platform::ControlState::Normal), "Pure Spirit");
    // 50 times the factor 1.2 gives 60.
    EXPECT_EQ(window->calcAfterQuality(), 60);
    EXPECT_EQ(window->getMessageText()->getString(), "Quality 60  +10 alchemy exp");

    window->onAlchemyStart();
    ASSERT_NE(window->getEffect(), nullptr);
    // The stored piece has to carry the same quality that was shown before the start.
    EXPECT_EQ(model::_UserItem::count("item_id = 31 AND quality = 60"), 1);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kPureSpirit), 1) << "the additive is not used up";
    // The materials are gone although the effect is still there: the exchange happens at the
    // start, not when the effect ends.
    EXPECT_EQ(model::_UserItem::count("item_id IN (1, 2, 3)"), 0);
    // A second start while the effect runs must not make anything again.
    window->onAlchemyStart();
    EXPECT_EQ(model::_UserItem::count("item_id = 31"), 1);
}

// The make has to be one unit: when the product cannot be written, neither materials nor
// experience may have changed.
TEST_F(AlchemyWindowTest, AFailedExecutionKeepsTheWindowOpenAndTheDataAsBefore) {
    for (int item : {1, 2, 3}) give(item, {50});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    window->onSelectLowAll();
    ASSERT_TRUE(window->getOkButton()->isEnabled());
    // The player's database, apart from the master data that the other tests add compounds to.
    marrowdin::Database& player = manager::DataManager::sharedManager()->getGameDataConnection();
    // Aborts each insert into user_item, so the make fails where the product is written. Deleting
    // materials does not fire it, so a deletion done earlier has to be undone by the rollback.
    player.dbExecQuery(
        "CREATE TRIGGER broken BEFORE INSERT ON user_item BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    auto recorder = Recorder::make();
    recorder->listen(myui::AlchemyWindow::kCloseEvent);

    // The tap comes from the touch dispatch: nothing up there could deal with a database error.
    EXPECT_NO_THROW(window->onAlchemyStart());
    // The trigger goes before the checks, so that the second start below meets a working table.
    player.dbExecQuery("DROP TRIGGER broken;");
    EXPECT_EQ(window->getEffect(), nullptr);
    EXPECT_FALSE(window->isClosed());
    EXPECT_EQ(recorder->count(myui::AlchemyWindow::kCloseEvent), 0);
    EXPECT_EQ(model::_UserItem::count("item_id IN (1, 2, 3)"), 3) << "no material was used";
    EXPECT_EQ(model::_UserItem::count("item_id = 31"), 0);
    EXPECT_EQ(model::_User::get()->alchemy_exp, 0);
    EXPECT_TRUE(window->isEnough()) << "the selection still holds its pieces";

    // Once the fault is gone the same selection makes the compound.
    window->onAlchemyStart();
    EXPECT_NE(window->getEffect(), nullptr);
    // Three pieces of quality 50 average to 50, as they would have at the first try.
    EXPECT_EQ(model::_UserItem::count("item_id = 31 AND quality = 50"), 1);
    event::EventManager::sharedManager()->removeListener(recorder.get());
}

// The same failure as in the test before, but with the message of a full disk, which the player
// has to be told about.
TEST_F(AlchemyWindowTest, AFullDiskIsToldAndTheWindowStaysUsable) {
    for (int item : {1, 2, 3}) give(item, {50});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    window->onSelectLowAll();
    marrowdin::Database& player = manager::DataManager::sharedManager()->getGameDataConnection();
    // The product's row cannot be written, with the error SQLite gives for a full disk.
    player.dbExecQuery("CREATE TRIGGER full BEFORE INSERT ON user_item BEGIN "
                       "SELECT RAISE(ABORT, 'database or disk is full'); END;");
    EXPECT_NO_THROW(window->onAlchemyStart());
    player.dbExecQuery("DROP TRIGGER full;");

    std::vector<std::string> bodies;
    // The dialog is looked for on the running scene, not inside the window. Dialogs without a body
    // are passed over.
    for (const auto& child : platform::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* dialog = dynamic_cast<layer::InfoDialogLayer*>(child.get()); dialog && dialog->getBody())
            bodies.push_back(dialog->getBody()->getString());
    }
    // One tap, one dialog; the assertion also protects the reads of the first element below.
    ASSERT_EQ(bodies.size(), 1u);
    // Compares a part of the body only, so text around this sentence may change freely.
    EXPECT_NE(bodies[0].find("not enough storage: your progress up to now is kept"), std::string::npos)
        << bodies[0];
    EXPECT_FALSE(window->isClosed());
    EXPECT_EQ(window->getEffect(), nullptr);
    EXPECT_TRUE(window->getOkButton()->isEnabled()) << "Make can be tried again";
    EXPECT_EQ(model::_UserItem::count("item_id IN (1, 2, 3)"), 3);
}

// Nothing ends the effect by hand here: time alone has to bring finish, close and header refresh,
// once each.
TEST_F(AlchemyWindowTest, TheFinishedEffectClosesTheWindowAndRefreshesTheHeader) {
    for (int item : {1, 2, 3}) give(item, {50});
    myui::AlchemyWindow* window = open(kSalve);
    ASSERT_NE(window, nullptr);
    window->onSelectLowAll();
    auto recorder = Recorder::make();
    recorder->listen(myui::AlchemyWindow::kCloseEvent);
    recorder->listen("HeaderLayer::update_header");
    recorder->listen(myui::AlchemyEffect::kFinishEvent);
    window->onAlchemyStart();
    myui::AlchemyEffect* effect = window->getEffect();
    ASSERT_NE(effect, nullptr);
    // A single frame is too short for the effect, so the window must still be open after it.
    step();
    EXPECT_EQ(recorder->count(myui::AlchemyWindow::kCloseEvent), 0) << "the effect plays first";
    TestHarness::stepSeconds(5);
    EXPECT_EQ(recorder->count(myui::AlchemyEffect::kFinishEvent), 1) << "the timeline ends the effect by itself";
    EXPECT_EQ(recorder->count(myui::AlchemyWindow::kCloseEvent), 1);
    EXPECT_EQ(recorder->count("HeaderLayer::update_header"), 1);
    // The window has let go of the effect, so the local pointer is not used from here on.
    EXPECT_EQ(window->getEffect(), nullptr);
    // The same 10 points that the quality message announces for this compound.
    EXPECT_EQ(model::_User::get()->alchemy_exp, 10);
}

// Materials are spread evenly: with n of them, root i stands at 360 / n * (i - 1) degrees, so the
// third of five is at 144.
TEST_F(AlchemyWindowTest, EffectLaysTheMaterialsAroundTheCircle) {
    const std::vector<std::vector<float>> angles = {
        {0}, {0, 180}, {0, 120, 240}, {0, 90, 180, 270}, {0, 72, 144, 216, 288}};
    for (std::size_t n = 1; n <= angles.size(); ++n) {
        SCOPED_TRACE(std::to_string(n) + " materials");
        myui::AlchemyEffect* effect = myui::AlchemyEffect::create(myui::AlchemyWindow::kEffectPath, 31, "Healing Salve");
        ASSERT_NE(effect, nullptr);
        // The items go in before the effect enters the scene, and the layout is read after a frame
        // has run.
        for (std::size_t i = 1; i <= n; ++i) effect->addItem(model::_Item::findOne(static_cast<int>(i)));
        scene_->addChild(effect);
        step();
        // Goes through every root, not just the used ones, since a root without a material has to
        // be hidden.
        for (int i = 1; i <= myui::AlchemyEffect::kMaterialRoots; ++i) {
            platform::Node* root = effect->getRootNode(i);
            ASSERT_NE(root, nullptr);
            const bool used = static_cast<std::size_t>(i) <= n;
            EXPECT_EQ(root->isVisible(), used) << "root " << i;
            // An unused root has no angle in the table, so going on would read past the end of its
            // row.
            if (!used) continue;
            // Roots and material counts start at 1 and the table at 0: the second of three is
            // angles[2][1], 120.
            const float angle = angles[n - 1][static_cast<std::size_t>(i - 1)];
            EXPECT_FLOAT_EQ(root->getRotation(), angle) << "root " << i;
            platform::Node* holder = root->getChildren().front()->getChildByTag(myui::AlchemyEffect::kIconHolderTag);
            ASSERT_NE(holder, nullptr);
            // The holder turns back by the root's angle, 120 against -120, so the sum is zero.
            EXPECT_FLOAT_EQ(holder->getRotation(), -angle) << "the icon stays upright";
            EXPECT_GE(holder->getChildren().size(), 2u) << "the material's icon is in its holder";
        }
        auto recorder = Recorder::make();
        recorder->listen(myui::AlchemyEffect::kFinishEvent);
        effect->onSkipEffect();
        TestHarness::stepSeconds(1);
        effect->onSkipEffect();  // a second skip must not start the ending over
        // One second has passed since the first skip, and 1.5 more let the ending run out; a count
        // of 1 then rules out a second finish.
        TestHarness::stepSeconds(1.5);
        EXPECT_EQ(recorder->count(myui::AlchemyEffect::kFinishEvent), 1);
        effect->removeFromParent();
        event::EventManager::sharedManager()->removeListener(recorder.get());
    }
}

}  // namespace
}  // namespace alchemyscreen
