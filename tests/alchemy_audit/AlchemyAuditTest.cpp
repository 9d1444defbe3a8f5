// The alchemy slice as a new player meets it, at the two phone frames: every screen, list, window,
// pad and dialog it opens passes the UI audit, and the list closes by a tap on its Close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_SystemText.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Scene/AlchemyScene.h"
#include "Scene/SceneChangeRequest.h"
#include "TestPaths.h"
#include "UI/AlchemyEffect.h"
#include "UI/AlchemyWindow.h"
#include "UI/MultiItemSelectWindow.h"
#include "UI/NumPad.h"
#include "UI/SameItemSelectWindow.h"
#include "UI/TabLabel.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "AuditedLaunch.h"
#include "UiAudit.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::TestHarness;
using testsupport::UiAudit;

// A compound id, compared with TapItem::getId(). The two recipe constants below are item ids
// instead: they go into item_id queries and addItem(), so the two kinds must not be mixed.
constexpr int kHealingSalveCompound = 1;
constexpr int kSmithingRecipe = 102;
constexpr int kLampRecipe = 103;

// The database connections live for the process, so every test here shares one data folder.
const testsupport::TempDir& dataFolder() {
    // The pointer is never deleted, so the folder's destructor does not run at process exit while
    // database connections may still be open. The static is set up on the first call, and each
    // later call returns the same folder.
    static const testsupport::TempDir* folder = new testsupport::TempDir("alchemy-audit");
    return *folder;
}

// Searches depth first, testing a node before its children, and returns the first button whose
// Normal title matches exactly. With two buttons of the same title, child order decides, so
// callers pass the smallest subtree that holds the wanted one. A null root or no match gives null,
// which the fixture's tap() reports as a failure.
platform::ControlButton* findButtonTitled(platform::Node* root, const std::string& title) {
    if (!root) return nullptr;
    if (auto* button = platform::dyncast<platform::ControlButton>(root))
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    for (const auto& child : root->getChildren())
        if (platform::ControlButton* found = findButtonTitled(child.get(), title)) return found;
    return nullptr;
}

// Size(640, 960) becomes "640x960". The casts to int matter because to_string of a floating value
// writes a decimal point, which gtest does not accept in a parameter name.
std::string frameName(const platform::Size& frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" +
           std::to_string(static_cast<int>(frame.height));
}

// A fresh game at one device frame: its own data folder, the real start-up, the alchemy screen.
class AlchemyAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    // The order is fixed: the launch must succeed before its audit can be borrowed, and the
    // application must be running before a scene change is posted. A failed ASSERT here makes
    // gtest skip the test body but still call TearDown().
    void SetUp() override {
        ASSERT_TRUE(launch_.start(GetParam(), dataFolder().path(),
                                  testsupport::binaryDir() / "test-output" / "alchemy_audit"));
        audit_ = &launch_.audit();
        step();
        ASSERT_TRUE(scene::SceneChangeRequest::post("alchemy"));
        // The posted change takes effect over the following frames, so the running scene is read
        // only after some have passed.
        step(4);
        screen_ = platform::dyncast<scene::AlchemyScene>(platform::Director::getInstance().getRunningScene());
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override { launch_.stop(); }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }
    // An ASSERT in a helper leaves only the helper, so the test goes on after a null node. That is
    // why callers check the window or list they expect after a tap. The two frames let the tap
    // take effect.
    void tap(const platform::Node* node) {
        ASSERT_NE(node, nullptr);
        TestHarness::tap(node);
        step(2);
    }
    // Looks an entry up by compound id within one tab. A tab that is absent from the map and an id
    // that is not in the tab both give null.
    myui::TapItem* compoundEntry(myui::TabWindow* list, int tab, int compoundId) {
        const myui::TabWindow::ItemMap items = list->getItems();
        auto found = items.find(tab);
        if (found == items.end()) return nullptr;
        for (const auto& item : found->second)
            if (auto* entry = platform::dyncast<myui::TapItem>(item.get());
                entry && entry->getId() == compoundId)
                return entry;
        return nullptr;
    }

    testsupport::AuditedLaunch launch_;
    // audit_ and screen_ are borrowed, from launch_ and from the director, so neither is for use
    // once launch_ has stopped.
    UiAudit* audit_ = nullptr;
    scene::AlchemyScene* screen_ = nullptr;
};

// One long walk in which each step starts from the state the last one left. A window that stayed
// open would lie over the next button, so the order of opening and closing has to be kept when a
// step is added.
TEST_P(AlchemyAudit, EveryStateOfTheAlchemySlicePassesTheAudit) {
    EXPECT_UI_AUDIT(*audit_, "alchemy screen");

    // The widest values the header shows must stay clear of their icons and on the screen.
    {
        model::_User::ptr user = model::_User::get();
        ASSERT_TRUE(user);
        // The old values are put back at the end of this block because the data folder is shared,
        // and a later test would otherwise start with the large sums.
        const int money = user->money, magic = user->pay_item;
        user->money = 98765432;
        user->pay_item = 1234567;
        user.save();
        // Saving the record is followed by this event, which has the header show the new numbers;
        // the frames after it come before the audit measures them.
        event::EventManager::sharedManager()->sendEvent(event::Event::make("HeaderLayer::update_header"));
        step(2);
        EXPECT_UI_AUDIT(*audit_, "header with large values");
        user->money = money;
        user->pay_item = magic;
        user.save();
        event::EventManager::sharedManager()->sendEvent(event::Event::make("HeaderLayer::update_header"));
        step(2);
    }

    // Recipes whose compounds need a higher alchemy level, so the list also shows locked entries.
    {
        marrowdin::Transaction giving(manager::DataManager::sharedManager()->getGameDataConnection());
        for (const int recipe : {kSmithingRecipe, kLampRecipe}) {
            // An earlier test on the same data folder may have added the recipes already, so the
            // count keeps this from adding a second copy.
            if (model::_UserItem::count("item_id = %d", recipe) == 0) model::_UserItem::addItem(recipe, 1);
        }
        // Committed before the list is opened, so the recipes are already held when its entries
        // are chosen.
        giving.commit();
    }
    tap(screen_->getAllButton());
    myui::TabWindow* list = screen_->getCompoundList();
    ASSERT_NE(list, nullptr);
    EXPECT_UI_AUDIT(*audit_, "compound list");
    for (int tab = 1; tab <= scene::AlchemyScene::kCategories; ++tab) {
        myui::TabLabel* label = list->getTabNode(tab);
        ASSERT_NE(label, nullptr);
        // A disabled tab is passed over: tapping it would only audit the previous tab again.
        if (!label->isEnabled()) continue;
        tap(label);
        EXPECT_UI_AUDIT(*audit_, "compound list tab " + std::to_string(tab));
    }

    // A compound the player cannot make yet: its rows say so, readably.
    myui::TapItem* unmakeable = nullptr;
    const myui::TabWindow::ItemMap entries = list->getItems();
    for (int tab = 1; tab <= scene::AlchemyScene::kCategories && !unmakeable; ++tab) {
        auto found = entries.find(tab);
        if (found == entries.end()) continue;
        for (const auto& item : found->second) {
            auto* entry = platform::dyncast<myui::TapItem>(item.get());
            // The Healing Salve is left out because it is the compound that is made further down.
            if (!entry || entry->getId() == kHealingSalveCompound) continue;
            const model::_Compound::ptr compound = model::_Compound::findOne(entry->getId());
            // Both conditions must hold. There is no break, so the last match in a tab wins, while
            // the outer loop stops after the first tab with a match.
            if (compound && compound->canCompoundNum() == 0 && compound->canCompoundLevel(1) < 1)
                unmakeable = entry;
        }
        // The entry's tab has to be showing before its button can be tapped.
        if (unmakeable) tap(list->getTabNode(tab));
    }
    if (unmakeable) {
        tap(unmakeable->getButton());
        ASSERT_NE(screen_->getAlchemyWindow(), nullptr);
        EXPECT_UI_AUDIT(*audit_, "alchemy window, not enough materials");
        tap(findButtonTitled(screen_->getAlchemyWindow(), "Back"));
        ASSERT_EQ(screen_->getAlchemyWindow(), nullptr);
    }

    // The steps above may have left another tab showing, so the Salve's own tab is chosen again
    // first.
    tap(list->getTabNode(3));
    myui::TapItem* salve = compoundEntry(list, 3, kHealingSalveCompound);
    ASSERT_NE(salve, nullptr);
    tap(salve->getButton());
    myui::AlchemyWindow* window = screen_->getAlchemyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_UI_AUDIT(*audit_, "alchemy window");

    // The open pad is a child of the window, so its Cancel button is found by searching from the
    // window.
    tap(window->getMakeNumButton());
    EXPECT_UI_AUDIT(*audit_, "number pad");
    tap(findButtonTitled(window, "Cancel"));

    tap(window->getMaterialEntry(1)->getButton());
    // The material and additive windows can be asked for while closed, so being open is read from
    // having a parent. The alchemy window differs: the screen's pointer to it turns null.
    ASSERT_NE(window->getMaterialWindow(1)->getParent(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "material window");
    TestHarness::tap(findButtonTitled(window->getMaterialWindow(1), "Auto"));
    step(2);
    EXPECT_UI_AUDIT(*audit_, "material window, pieces chosen");
    tap(findButtonTitled(window->getMaterialWindow(1), "OK"));
    ASSERT_EQ(window->getMaterialWindow(1)->getParent(), nullptr);

    tap(window->getUseItemButton());
    ASSERT_NE(window->getAdditiveWindow()->getParent(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "additive window");
    tap(findButtonTitled(window->getAdditiveWindow(), "Cancel"));

    tap(window->getLowButton());
    // The OK button tapped below works only once each material has enough pieces, which the low
    // button has just chosen.
    ASSERT_TRUE(window->isEnough());
    EXPECT_UI_AUDIT(*audit_, "alchemy window, ready");

    // Both dialog layouts over the window, each answered by the button a player would tap.
    for (const bool single : {false, true}) {
        // The reference keeps the dialog alive after it leaves the scene, so its parent can still
        // be checked once it has been answered.
        platform::RefPtr<layer::InfoDialogLayer> dialog(single ? layer::InfoDialogLayer::createSingle()
                                                               : layer::InfoDialogLayer::create());
        dialog->setTitle(model::_SystemText::get("alchemy.window.compound.item.title"));
        dialog->setBody(model::_SystemText::get("alchemy.window.message.notenough"));
        dialog->show();
        step(2);
        EXPECT_UI_AUDIT(*audit_, single ? "information dialog, one button" : "information dialog");
        tap(single ? dialog->getOkButton() : dialog->getCancelButton());
        EXPECT_EQ(dialog->getParent(), nullptr);
    }

    tap(window->getOkButton());
    ASSERT_NE(window->getEffect(), nullptr);
    // Thirty frames bring the effect into the middle of its animation, a state that Skip would
    // jump over.
    step(30);
    EXPECT_UI_AUDIT(*audit_, "alchemy effect");
    tap(findButtonTitled(window->getEffect(), "Skip"));
    step(2);
    EXPECT_UI_AUDIT(*audit_, "alchemy effect, result shown");
    // Nobody taps here: the finished effect closes itself and the alchemy window with it, given
    // this time.
    TestHarness::stepSeconds(2.5);
    ASSERT_EQ(screen_->getAlchemyWindow(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "compound list after an alchemy");

    // The recipe button belongs to the screen's own menu, which is out of reach until the compound
    // list has closed.
    tap(list->getCancelButton());
    ASSERT_EQ(screen_->getCompoundList(), nullptr);
    tap(screen_->getRecipeButton());
    ASSERT_NE(screen_->getRecipeList(), nullptr);
    EXPECT_UI_AUDIT(*audit_, "recipe list");
}

// The list's way out, tapped where a player taps it, on both frames.
TEST_P(AlchemyAudit, TheListsCloseButtonClosesItByATapAtItsCentre) {
    for (const char* which : {"compound", "recipe"}) {
        SCOPED_TRACE(which);
        const bool compounds = std::string(which) == "compound";
        tap(compounds ? screen_->getAllButton() : screen_->getRecipeButton());
        myui::TabWindow* list = compounds ? screen_->getCompoundList() : screen_->getRecipeList();
        ASSERT_NE(list, nullptr);
        // The screen lets go of the list when it closes, so this reference keeps it valid for the
        // getParent() check.
        platform::RefPtr<myui::TabWindow> keep(list);
        ASSERT_NE(list->getCancelButton(), nullptr);
        // Reaching it is not enough: a button under the menu bar takes a blind tap meant for the menu.
        for (const UiAudit::Failure& f : audit_->run(std::string(which) + " list before closing"))
            EXPECT_EQ(f.node.find("cancelButton"), std::string::npos) << f;
        tap(list->getCancelButton());
        EXPECT_EQ(list->getParent(), nullptr) << "the list is closed";
        // The second pass starts from this menu, so the first must leave it visible with neither
        // list open.
        EXPECT_TRUE(screen_->getLayoutRoot()->isVisible()) << "the screen's own menu is back";
        EXPECT_EQ(screen_->getCompoundList(), nullptr);
        EXPECT_EQ(screen_->getRecipeList(), nullptr);
    }
}

// Runs each test once per frame, with the size as suffix, as in
// Frames/AlchemyAudit.<test>/640x960.
INSTANTIATE_TEST_SUITE_P(Frames, AlchemyAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) { return frameName(info.param); });

}  // namespace
