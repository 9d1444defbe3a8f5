// The equipment screens as a new player meets them from "--goto equipment", at the two phone
// frames: the party list, the equipment view, the item list of a slot, the quality window, the
// item card and the skill list all pass the UI audit, and a piece is put on with taps alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AuditedLaunch.h"
#include "Model/EquipmentChange.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserEquipment.h"
#include "Model/_UserItem.h"
#include "Scene/AlchemyScene.h"
#include "Scene/SceneChangeRequest.h"
#include "TestPaths.h"
#include "UI/AnyItemSelectWindow.h"
#include "UI/BattleCharaDetail.h"
#include "UI/EquipmentItemDetail.h"
#include "UI/EquipmentItemSelectWindow.h"
#include "UI/EquipmentSelectWindow.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TabWindow.h"
#include "UiAudit.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace {

using platform::TestHarness;
using testsupport::UiAudit;

constexpr int kWoodenStaff = 210;

// One folder serves the whole process and is made on the first call. Every launch works on the
// same save, so what one test stores is still there for the next.
const testsupport::TempDir& dataFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("equipment-audit");
    return *folder;
}

// Searches depth first and tests a node before its children, so the first match in tree order
// wins. A null root gives null, which lets callers pass the running scene unchecked.
template <class T>
T* findNode(platform::Node* root) {
    if (!root) return nullptr;
    if (auto* found = platform::dyncast<T>(root)) return found;
    for (const auto& child : root->getChildren())
        if (T* found = findNode<T>(child.get())) return found;
    return nullptr;
}

// Compares the title of the normal state only. A button with another title does not end the
// search: its own children are still looked through.
platform::ControlButton* findButtonTitled(platform::Node* root, const std::string& title) {
    if (!root) return nullptr;
    if (auto* button = platform::dyncast<platform::ControlButton>(root))
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    for (const auto& child : root->getChildren())
        if (platform::ControlButton* found = findButtonTitled(child.get(), title)) return found;
    return nullptr;
}

// Gives the suffix of the test names, for example 640x960; the casts drop any fraction.
std::string frameName(const platform::Size& frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
}

// Each test launches the game afresh at the frame size it gets as its parameter, and starts with
// the equipment screens open and the player's weapon slot empty.
class EquipmentAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        ASSERT_TRUE(launch_.start(GetParam(), dataFolder().path(),
                                  testsupport::binaryDir() / "test-output" / "equipment_audit"));
        audit_ = &launch_.audit();
        step();
        // Both frames share the process's data folder: the staff the first one put on comes off.
        ASSERT_TRUE(model::EquipmentChange::apply(1, "weapon", 0).changed);
        // Posted only after the slot is emptied, so the screens open on the cleared state. The
        // frames stepped next carry out the change of scene.
        ASSERT_TRUE(scene::SceneChangeRequest::post("equipment"));
        step(4);
    }
    void TearDown() override { launch_.stop(); }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }
    static platform::Node* running() { return platform::Director::getInstance().getRunningScene(); }
    // A null node records a failure and skips the tap, but the assertion returns from this helper
    // only. The calling test goes on, which is why it checks the windows it needs itself.
    static void tap(const platform::Node* node) {
        ASSERT_NE(node, nullptr);
        TestHarness::tap(node);
        step(2);
    }

    testsupport::AuditedLaunch launch_;
    // Points into launch_ and is set only once the launch has succeeded.
    UiAudit* audit_ = nullptr;
};

// Walks through the screens as a player would, auditing each window while it is on top. Every
// window is reached from the one before it and is looked up again after the tap that opens it, so
// the order of the steps matters.
TEST_P(EquipmentAudit, EveryWindowOfTheEquipmentScreensPassesTheAudit) {
    ASSERT_NE(platform::dyncast<scene::AlchemyScene>(running()), nullptr) << "--goto equipment is the alchemy screen";
    auto* list = findNode<myui::EquipmentSelectWindow>(running());
    ASSERT_NE(list, nullptr) << "with the party list open";
    EXPECT_UI_AUDIT(*audit_, "equipment: party list");

    auto* alchemy = platform::dyncast<scene::AlchemyScene>(running());
    // Counts the scene's direct children, because findNode stops at the first match and could not
    // reveal a second party list.
    auto windows = [] {
        int n = 0;
        for (const auto& child : running()->getChildren())
            n += platform::dyncast<myui::EquipmentSelectWindow>(child.get()) ? 1 : 0;
        return n;
    };
    // The screen's own buttons lie behind the list: a tap there stays in the list.
    ASSERT_TRUE(alchemy->getAllButton()->isEnabled());
    // The button is known to be enabled, so a compound list that stays shut means the tap never
    // reached the button, not that the button was off.
    TestHarness::tapAt(TestHarness::worldCentre(alchemy->getAllButton()));
    step(2);
    EXPECT_EQ(alchemy->getCompoundList(), nullptr) << "the compound list stays shut behind the party list";
    EXPECT_EQ(windows(), 1);

    const myui::TabWindow::ItemMap entries = list->getTabWindow()->getItems();
    ASSERT_FALSE(entries.at(1).empty());
    // The first entry under key 1 is the player. Tapping it fills getDetail(), which is null again
    // once the view is closed with OK.
    tap(entries.at(1).front()->getButton());
    myui::BattleCharaDetail* view = list->getDetail();
    ASSERT_NE(view, nullptr);
    EXPECT_UI_AUDIT(*audit_, "equipment: the player's view");
    TestHarness::tapAt(TestHarness::worldCentre(alchemy->getAllButton()));
    step(2);
    EXPECT_EQ(alchemy->getCompoundList(), nullptr) << "the compound list stays shut behind the view";

    // Slot 0 is the weapon slot, the one SetUp emptied.
    tap(view->getSlotButton(0));
    myui::EquipmentItemSelectWindow* items = view->getItemListWindow();
    ASSERT_NE(items, nullptr);
    EXPECT_UI_AUDIT(*audit_, "equipment: weapon list");

    myui::ItemSelectPanel* staff = nullptr;
    // The staff is found by its item id, so its place in the list does not matter.
    for (const auto& panel : items->getPanels())
        if (panel->getItemId() == kWoodenStaff) staff = panel.get();
    ASSERT_NE(staff, nullptr) << "a new player owns a Wooden Staff";
    tap(staff->getButton());
    myui::SameItemSelectWindow* qualities = view->getQualityWindow();
    ASSERT_NE(qualities, nullptr);
    EXPECT_UI_AUDIT(*audit_, "equipment: quality window");

    myui::ItemSelectPanel* piece = qualities->getPanels().front().get();
    // Holding the piece opens its card, while a short tap on the same button, further down,
    // selects it.
    TestHarness::hold(TestHarness::worldCentre(piece->getButton()), 1.2);
    step(2);
    auto* card = platform::dyncast<myui::EquipmentItemDetail>(view->getItemDetail());
    ASSERT_NE(card, nullptr);
    EXPECT_UI_AUDIT(*audit_, "equipment: item card");
    // Closing takes the card out of the scene, which may drop the last reference to it. The extra
    // one keeps it alive so that its parent can still be read, and the release below balances it.
    card->retain();
    tap(findButtonTitled(card, "Close"));
    EXPECT_EQ(card->getParent(), nullptr) << "the card's Close closes it";
    card->release();

    tap(piece->getButton());
    // Selecting the piece is not enough: OK confirms it, closes the quality window and puts the
    // staff on.
    tap(qualities->getOkButton());
    EXPECT_EQ(view->getQualityWindow(), nullptr);
    // The result is read from the stored rows, not from the view. The worn staff must also have
    // left the owned items: a count of 0 shows that it was moved, not copied.
    model::_UserEquipment::ptr worn = model::_UserEquipment::get(1, "weapon");
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->item_id, kWoodenStaff);
    EXPECT_EQ(model::_UserItem::count("item_id = %d", kWoodenStaff), 0);
    EXPECT_UI_AUDIT(*audit_, "equipment: staff worn");

    tap(view->getSkillButton());
    ASSERT_NE(view->getSkillWindow(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "equipment: skill list");
    // The blank panel closes the skill list without choosing a skill.
    tap(view->getSkillWindow()->getBlankPanel()->getButton());
    EXPECT_EQ(view->getSkillWindow(), nullptr);

    // The windows close in reverse order, first the view and then the party list, which has to be
    // visible again in between.
    tap(view->getOkButton());
    EXPECT_EQ(list->getDetail(), nullptr);
    EXPECT_TRUE(list->getTabWindow()->isVisible()) << "OK goes back to the party list";
    tap(list->getTabWindow()->getCancelButton());
    EXPECT_EQ(findNode<myui::EquipmentSelectWindow>(running()), nullptr) << "Close ends the equipment screens";
    EXPECT_UI_AUDIT(*audit_, "equipment: back on the alchemy screen");
}

// Marks the companion as away in the save, then opens that member's view directly instead of
// tapping through the list.
TEST_P(EquipmentAudit, AMemberOnAnAdventureShowsItsLockedView) {
    model::_UserCompanion::ptr bram = model::_UserCompanion::get(1);
    ASSERT_TRUE(bram) << "a new player has Bram";
    bram->in_adventure = 1;
    // Saved before the view is opened, so that the view finds the member already away.
    bram.save();
    auto* list = findNode<myui::EquipmentSelectWindow>(running());
    ASSERT_NE(list, nullptr);
    // Members are opened by their row id, here the one of the companion just saved.
    list->openChara(static_cast<int>(bram.get_id()));
    step(2);
    myui::BattleCharaDetail* view = list->getDetail();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isLocked());
    EXPECT_UI_AUDIT(*audit_, "equipment: locked view");
    // The save outlives this test, so the flag is cleared again; the next frame size would
    // otherwise start with the companion still away.
    bram->in_adventure = 0;
    bram.save();
}

// Runs every test once per frame size, under names that end in /640x960 and /640x1136.
INSTANTIATE_TEST_SUITE_P(Frames, EquipmentAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) { return frameName(info.param); });

}  // namespace
