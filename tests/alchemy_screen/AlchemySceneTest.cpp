/*
 * Checks how the alchemy scene changes mode, locks its buttons and talks to the tutorial script,
 * mostly by calling its handlers and sending events instead of tapping. Each scene test first
 * builds the player's data, then enters the scene, because the tutorial that is due is chosen on
 * entering. The fixture replaces the script runner with a list of names and records the hook
 * events, so the two together show what the scene told the script. The last test needs no scene:
 * it covers how screen names are looked up and posted.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Model/_SystemText.h"
#include "Model/_UserTutorial.h"
#include "PlayerData.h"
#include "Scene/AlchemyScene.h"
#include "UI/EquipmentSelectWindow.h"
#include "Scene/SceneChangeRequest.h"
#include "UI/AlchemyEffect.h"
#include "UI/AlchemyWindow.h"
#include "platform/app/Director.h"

namespace alchemyscreen {
namespace {

constexpr const char* kHook = scene::AlchemyScene::kScriptHookEvent;

class AlchemySceneTest : public PlayerData {
protected:
    void SetUp() override {
        PlayerData::SetUp();
        scene::AlchemyScene::Hooks hooks;
        // The script is not run, only its name is kept. The hooks are set on the class and this
        // one captures the fixture, so they are set anew for each test.
        hooks.runScript = [this](const std::string& name) { scripts_.push_back(name); };
        scene::AlchemyScene::setHooks(hooks);
        recorder_ = Recorder::make();
        // Listening begins before any scene is entered, so hook events sent on entering would
        // count as well.
        recorder_->listen(kHook);
    }

    // Puts the scene up directly, without a scene change request, and steps two frames so that its
    // work on entering is done. Player data and hooks must be ready before this call. The returned
    // pointer is borrowed and stays good while the scene is the running one.
    scene::AlchemyScene* enter() {
        scene::AlchemyScene* screen = scene::AlchemyScene::create();
        platform::Director::getInstance().replaceScene(screen);
        step(2);
        return screen;
    }

    // Every entry of the compound list, each tab filled and every entry set up.
    static std::vector<myui::TapItem*> listEntries(scene::AlchemyScene* screen) {
        std::vector<myui::TapItem*> out;
        // Needs an open compound list. Filling each tab here makes the result independent of which
        // tabs have been shown.
        for (int tab = 1; tab <= scene::AlchemyScene::kCategories; ++tab) screen->setupTabItem(tab);
        for (const auto& [tab, items] : screen->getCompoundList()->getItems())
            for (const auto& item : items)
                if (auto* entry = platform::dyncast<myui::TapItem>(item.get())) {
                    // Making an entry visible is what sets it up; its button, labels and icons are
                    // read by the tests only after this.
                    entry->setVisible(true);
                    out.push_back(entry);
                }
        return out;
    }

    // Null when no entry has the id, so callers assert before they use the result.
    static myui::TapItem* entryWithId(const std::vector<myui::TapItem*>& entries, int id) {
        for (myui::TapItem* e : entries)
            if (e->getId() == id) return e;
        return nullptr;
    }

    std::vector<std::string> scripts_;
    platform::RefPtr<Recorder> recorder_;
};

TEST_F(AlchemySceneTest, EnteringStartsTheTutorialThatIsDue) {
    // One row gives the tutorials already cleared and what entering should then do. The first
    // script is due without 6, the second with 6 but without 11, and the equipment script with 6,
    // 11 and 15 but without 16. The equipment button is enabled exactly in the rows with 15. The
    // list buttons are locked only while the equipment tutorial is due. The row with 15 alone
    // shows that a missing 6 is looked at first.
    struct Case {
        std::vector<int> cleared;
        std::vector<std::string> scripts;
        bool listButtons;
        bool equipmentButton;
    };
    const std::vector<Case> cases = {
        {{}, {"alchemy_tutorial_one"}, true, false},
        {{6}, {"alchemy_tutorial_two"}, true, false},
        {{6, 11}, {}, true, false},
        {{6, 11, 15}, {"equipment_tutorial_two"}, false, true},
        {{6, 11, 15, 16}, {}, true, true},
        {{15}, {"alchemy_tutorial_one"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cleared));
        // Each row starts from a new player, since tutorials cleared for the row before would
        // otherwise still count, and the names recorded so far are dropped for the same reason.
        resetPlayer();
        clearTutorials(c.cleared);
        scripts_.clear();
        scene::AlchemyScene* screen = enter();
        ASSERT_NE(screen->getAllButton(), nullptr);
        EXPECT_EQ(scripts_, c.scripts);
        EXPECT_EQ(screen->getAllButton()->isEnabled(), c.listButtons);
        EXPECT_EQ(screen->getRecipeButton()->isEnabled(), c.listButtons);
        EXPECT_EQ(screen->getEquipmentButton()->isEnabled(), c.equipmentButton);
        EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeNone);
    }
}

TEST_F(AlchemySceneTest, SecondTutorialHearsTheWindowClose) {
    // With 6 cleared and 11 not, the second tutorial is the one that is due. The recipe 100
    // teaches the Salve, and items 1 to 3 are its materials.
    clearTutorials({6});
    for (int item : {1, 2, 3}) give(item, {30});
    give(100, {1});
    scene::AlchemyScene* screen = enter();
    // Entering has already started alchemy_tutorial_two. Dropping that name leaves only what the
    // list button starts.
    scripts_.clear();
    screen->onAlchemy();
    EXPECT_EQ(scripts_, std::vector<std::string>{"alchemy_tutorial_two_2"});
    // The flag is raised when the list opens during this tutorial and is down again once the
    // window has closed, as checked at the end.
    EXPECT_TRUE(screen->getTutorialFlag());
    ASSERT_EQ(recorder_->count(kHook), 1) << "the list button reports to the script";

    myui::TapItem* salve = entryWithId(listEntries(screen), 1);
    ASSERT_NE(salve, nullptr);
    // The handler is called with the entry itself, as a tap on its button would do. The list is
    // only hidden behind the window, not removed, so it can come back on cancel.
    screen->onAlchemySelectItem(salve);
    ASSERT_EQ(screen->getMode(), scene::AlchemyScene::kModeAlchemyWindow);
    ASSERT_NE(screen->getAlchemyWindow(), nullptr);
    EXPECT_FALSE(screen->getCompoundList()->isVisible());
    EXPECT_EQ(recorder_->count(kHook), 2);

    // These are the nodes the script can point at by name. A node that does not exist must be left
    // out of the list and not handed over as null, which is why each value is checked as well as
    // the names.
    std::vector<std::string> names;
    for (const auto& [name, value] : screen->getScriptValues()) {
        names.push_back(name);
        EXPECT_NE(value, nullptr) << name;
    }
    // The seed's recipe teaches no material, so tab 1 has no entry to point at.
    EXPECT_EQ(std::find(names.begin(), names.end(), "tapItem"), names.end());
    for (const char* expected : {"allButton", "tab", "window", "m1", "m2", "m3", "okButton",
                                 "alchemyWindow", "selectWindow1", "selectWindow2", "selectWindow3"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    screen->getAlchemyWindow()->onCancel();
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeCompoundList);
    EXPECT_EQ(screen->getAlchemyWindow(), nullptr);
    EXPECT_TRUE(screen->getCompoundList()->isVisible());
    EXPECT_FALSE(screen->getTutorialFlag());
    // numbers() gives only the hook events that carry a number. At least two events had been
    // counted before the cancel, yet 7 is the only number recorded.
    EXPECT_EQ(recorder_->numbers(kHook), std::vector<int>{7});
}

TEST_F(AlchemySceneTest, AfterAnAlchemyTheEntryShowsWhatIsLeftAndLosesItsNewMarks) {
    clearTutorials({6, 11});
    for (int item : {1, 2, 3}) give(item, {30});
    give(100, {1});
    scene::AlchemyScene* screen = enter();
    screen->onAlchemy();
    // The same entry is read before and after the make, so the test also shows that the list
    // updates its entry in place and does not build a new one.
    myui::TapItem* salve = entryWithId(listEntries(screen), 1);
    ASSERT_NE(salve, nullptr);
    ASSERT_NE(salve->getNewIcon(), nullptr);
    ASSERT_NE(salve->getIcon(), nullptr);
    EXPECT_TRUE(salve->getNewIcon()->isVisible()) << "makeable and never made";
    // The silhouette is the normal icon with a tint: any colour but white marks a compound that
    // was never made, and white shows the picture as it is.
    EXPECT_NE(salve->getIcon()->getColor(), platform::Color3B::white()) << "a silhouette before the first make";
    EXPECT_FALSE(salve->getAnyTextLabel()->isVisible());

    screen->onAlchemySelectItem(salve);
    myui::AlchemyWindow* window = screen->getAlchemyWindow();
    ASSERT_NE(window, nullptr);
    // The pieces must be chosen before the start, because the effect exists only if the alchemy
    // really began. Ending the effect by hand stands for its animation and closes the window at
    // once.
    window->onSelectLowAll();
    window->onAlchemyStart();
    ASSERT_NE(window->getEffect(), nullptr);
    window->getEffect()->onFinishEffect();
    ASSERT_EQ(screen->getAlchemyWindow(), nullptr);

    // The materials are used up: the same entry now says so, with its real icon and no new mark.
    EXPECT_TRUE(salve->getButton()->isEnabled());
    // Lacking materials gives a remark but leaves the button enabled, unlike a level that is too
    // low, which disables it.
    EXPECT_TRUE(salve->getAnyTextLabel()->isVisible());
    EXPECT_EQ(salve->getAnyTextLabel()->getString(), model::_SystemText::get("alchemy.error.enough"));
    EXPECT_FALSE(salve->getNewIcon()->isVisible());
    EXPECT_EQ(salve->getIcon()->getColor(), platform::Color3B::white());
}

TEST_F(AlchemySceneTest, OnlyTheFirstTutorialsScriptEndClearsIt) {
    scene::AlchemyScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    // The names are compared whole: neither the script that opens the first tutorial nor a second
    // part belonging to the other tutorial may clear number 6.
    for (const char* other : {"alchemy_tutorial_one", "alchemy_tutorial_two_2"}) {
        // The name is wrapped so that the event carries a std::string and not a character pointer.
        event::EventManager::sharedManager()->sendEvent(event::Event::make("ScriptRunner::onFinish()", std::string(other)));
        EXPECT_FALSE(model::_UserTutorial::isClear(6)) << other;
    }
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make("ScriptRunner::onFinish()", std::string("alchemy_tutorial_one_2")));
    EXPECT_TRUE(model::_UserTutorial::isClear(6));
}

TEST_F(AlchemySceneTest, RecipeListShowsHeldRecipesAndLeadsToTheirCompounds) {
    clearTutorials({6, 11});
    // Two of the four recipes are held, so the list has both kinds of row to show.
    give(100, {1});
    give(102, {1});
    for (int item : {4, 6}) give(item, {30, 30, 30});
    scene::AlchemyScene* screen = enter();
    screen->onRecipe();
    ASSERT_EQ(screen->getMode(), scene::AlchemyScene::kModeRecipeList);
    myui::TabWindow* recipes = screen->getRecipeList();
    ASSERT_NE(recipes, nullptr);
    EXPECT_FALSE(screen->getLayoutRoot()->isVisible());

    struct Row {
        int id;
        const char* name;
        bool enabled;
    };
    // A recipe that is not held keeps its row and its id, but its name is replaced by dashes and
    // its button is disabled.
    const std::vector<Row> rows = {
        {100, "Recipe: Basics", true}, {101, "------", false}, {102, "Recipe: Smithing", true}, {103, "------", false}};
    const myui::TabWindow::ItemMap items = recipes->getItems();
    // An ASSERT, because the loop below uses the row number as an index into the entries.
    ASSERT_EQ(items.at(1).size(), rows.size());
    myui::TapItem* smithing = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* entry = platform::dyncast<myui::TapItem>(items.at(1)[i].get());
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(rows[i].id);
        entry->setVisible(true);
        EXPECT_EQ(entry->getItemId(), rows[i].id);
        EXPECT_EQ(entry->getNameLabel()->getString(), rows[i].name);
        EXPECT_EQ(entry->getButton()->isEnabled(), rows[i].enabled);
        if (rows[i].id == 102) smithing = entry;
    }

    // One handler serves both lists and acts by the current mode: in the recipe list it opens the
    // compounds of that recipe, in the compound list it opens the alchemy window.
    screen->onAlchemySelectItem(smithing);
    ASSERT_EQ(screen->getMode(), scene::AlchemyScene::kModeCompoundList);
    EXPECT_FALSE(recipes->isVisible());
    const std::vector<myui::TapItem*> entries = listEntries(screen);
    // A set, because only which compounds appear matters here, not their tab or order.
    std::set<int> ids;
    for (myui::TapItem* e : entries) ids.insert(e->getId());
    EXPECT_EQ(ids, (std::set<int>{5, 6, 7})) << "only the compounds of the chosen recipe";
    // Iron Ingot needs alchemy level 3: listed, but disabled with the level remark.
    myui::TapItem* ingot = entryWithId(entries, 5);
    ASSERT_NE(ingot, nullptr);
    EXPECT_FALSE(ingot->getButton()->isEnabled());
    EXPECT_EQ(ingot->getAnyTextLabel()->getString(), "Needs alchemy Lv 3");
    // Calling the handler directly gets past the disabled button, so this tests the level check
    // behind it. The screen must end up in the list again with no window left.
    screen->onAlchemySelectItem(ingot);
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeCompoundList) << "its window closes at once";
    EXPECT_EQ(screen->getAlchemyWindow(), nullptr);

    // Closing the list drops the hidden recipe list too and shows the screen's own menu.
    myui::TabWindow* list = screen->getCompoundList();
    // Sent by hand in place of a tap on Close. The event carries the list that closes.
    event::EventManager::sharedManager()->sendEvent(event::Event::make("TabWindow::onClose()", list));
    EXPECT_EQ(screen->getCompoundList(), nullptr);
    EXPECT_EQ(screen->getRecipeList(), nullptr);
    EXPECT_EQ(recipes->getParent(), nullptr);
    EXPECT_TRUE(screen->getLayoutRoot()->isVisible());
}

TEST_F(AlchemySceneTest, EquipmentTutorialUnlocksTheScreenWhenTheWindowCloses) {
    clearTutorials({6, 11, 15});
    // Starts from the hooks already set, so the script recorder stays in place when the equipment
    // hook is added.
    scene::AlchemyScene::Hooks hooks = scene::AlchemyScene::hooks();
    int opened = 0;
    // Counts the call and returns true, since the count is 1 after the first. No real window
    // opens, which is why its closing event is sent by hand below.
    hooks.openEquipment = [&opened](scene::AlchemyScene*) { return ++opened > 0; };
    scene::AlchemyScene::setHooks(hooks);
    scene::AlchemyScene* screen = enter();
    ASSERT_FALSE(screen->getAllButton()->isEnabled());
    screen->onCharaEquip();
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeEquipment);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(screen->getAllButton()->isEnabled()) << "locked while the equipment window is open";
    // Opening the equipment reports a single number, 2, to the script.
    EXPECT_EQ(recorder_->numbers(kHook), std::vector<int>{2});
    event::EventManager::sharedManager()->sendEvent(event::Event::make("EquipmentSelectWindow::onClose"));
    // With 15 cleared and 16 not, the scene was entered locked. The closing event unlocks both
    // list buttons and the city button of the global menu.
    EXPECT_TRUE(screen->getAllButton()->isEnabled());
    EXPECT_TRUE(screen->getRecipeButton()->isEnabled());
    EXPECT_TRUE(screen->getGlobalMenu()->getCity()->isEnabled());
}

// SetUp() sets fresh hooks without an equipment hook, so here the scene opens its real party
// window.
TEST_F(AlchemySceneTest, TheEquipmentButtonOpensThePartyListAndTheScreenComesBack) {
    clearTutorials({6, 11, 15, 16});
    give(100, {1});
    scene::AlchemyScene* screen = enter();
    ASSERT_TRUE(screen->getEquipmentButton()->isEnabled());
    screen->onCharaEquip();
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeEquipment);
    myui::EquipmentSelectWindow* party = nullptr;
    // The party window is added as a direct child of the scene, so one level is searched.
    for (const auto& child : screen->getChildren())
        if (auto* window = platform::dyncast<myui::EquipmentSelectWindow>(child.get())) party = window;
    ASSERT_NE(party, nullptr) << "the party list is on the screen";
    // The party window wraps a tab window of its own; closing that inner one must take the outer
    // window off the screen and return the mode to none.
    party->getTabWindow()->onClose();
    EXPECT_EQ(party->getParent(), nullptr);
    EXPECT_EQ(screen->getMode(), scene::AlchemyScene::kModeNone);
    EXPECT_TRUE(screen->getAllButton()->isEnabled());
    // The compound list is opened and closed once more because it also ends with a tab window
    // event. This shows that the scene's own listener survived the closing of the party list.
    screen->onAlchemy();
    ASSERT_NE(screen->getCompoundList(), nullptr);
    event::EventManager::sharedManager()->sendEvent(event::Event::make("TabWindow::onClose()", screen->getCompoundList()));
    EXPECT_EQ(screen->getCompoundList(), nullptr) << "the screen still hears the list close";
    EXPECT_TRUE(screen->getLayoutRoot()->isVisible());
}

TEST(SceneChangeRequestTest, NamesOfTheScreens) {
    struct Case {
        const char* name;
        bool known;
        layer::SelectIndex index;
    };
    // Names must match exactly, so a capital letter, a trailing space or an empty name is unknown.
    // The name "equipment" leads to the alchemy screen.
    const std::vector<Case> cases = {{"alchemy", true, layer::IndexAlchemy}, {"city", true, layer::IndexCity},
                                     {"adventure_map", true, layer::IndexAdventureMap}, {"equipment", true, layer::IndexAlchemy},
                                     {"Alchemy", false, layer::IndexCity},
                                     {"", false, layer::IndexCity}, {"alchemy ", false, layer::IndexCity}};
    for (const Case& c : cases) {
        // Set before each call, because an unknown name must leave the index as it was.
        layer::SelectIndex index = layer::IndexCity;
        EXPECT_EQ(scene::SceneChangeRequest::indexForName(c.name, &index), c.known) << '"' << c.name << '"';
        EXPECT_EQ(index, c.index) << '"' << c.name << '"';
    }
    // Compared with the count before the call, not with zero, since other events may already be
    // waiting in the shared queue.
    const std::size_t pending = event::EventManager::sharedManager()->pendingCount();
    EXPECT_FALSE(scene::SceneChangeRequest::post("nowhere"));
    EXPECT_EQ(event::EventManager::sharedManager()->pendingCount(), pending) << "nothing is posted";
}

}  // namespace
}  // namespace alchemyscreen
