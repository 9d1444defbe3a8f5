// The item book as a player meets it: what each entry shows from the collection, the details'
// "where found" lines from the master data and the player's progress, and the UI audit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LaunchedGame.h"
#include "Layer/ItemDetailDialog.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/_Area.h"
#include "Model/_CityShopItem.h"
#include "Model/_UserArea.h"
#include "Model/_UserCityShopItem.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Scene/BookScene.h"
#include "Scene/EtcScene.h"
#include "TestPaths.h"
#include "UI/TabLabel.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "UiAudit.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"

namespace {

using testsupport::LaunchedGame;

// Master data the cases rely on (content/master/data).
constexpr int kMoonleaf = 1;        // area 1 reward, sold by shop item 1 of Olga's Materials
constexpr int kSunroot = 2;         // never given
constexpr int kFireSalt = 6;        // two rewards, both of area 2
constexpr int kGlowMoss = 14;       // one reward of area 1, one of area 2
constexpr int kRecipeBasics = 100;  // a recipe
constexpr int kPureSpirit = 120;    // a compound item, price 0
constexpr int kOldKey = 140;        // type other, price 0, found nowhere
constexpr int kMoonleafShopItem = 1;

// One folder serves every launch in this program, since the static is made on the first call and
// kept for the whole run. Rows a case has saved can therefore still be there at the next launch,
// so each test clears them after starting the game.
const testsupport::TempDir& dataFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("book-test");
    return *folder;
}

std::filesystem::path shots() { return testsupport::binaryDir() / "test-output" / "book"; }

// The connection is asked for on each call and not stored, because each test starts its own game.
// Call it only once the game has started.
marrowdin::Database& playerDb() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

// Empties the four player tables, so that a case begins with nothing held, nothing collected, no
// area reached and no shop item offered. The master data is left alone.
void clearPlayerRows() {
    {
        // The inner block ends this transaction before the empty one below begins, so the
        // deletions are already committed when the rollback comes.
        marrowdin::Transaction clearing(playerDb());
        for (const char* table : {"user_item", "user_item_collection", "user_area", "User_City_Shop_Item"})
            playerDb().dbExecQuery(std::string("DELETE FROM ") + table + ";");
        clearing.commit();
    }
    // An empty rollback makes remembered records read their rows again.
    marrowdin::Transaction(playerDb()).rollback();
}

// Writes two separate facts in one transaction: the held item and the record that it was once
// found. The book reads both, and useUp() later removes only the first.
void give(int itemId) {
    marrowdin::Transaction giving(playerDb());
    model::_UserItem::addItem(itemId, 30);
    model::_UserItemCollection::addIgnore(itemId);
    giving.commit();
}

// Deletes the held rows and leaves user_item_collection as it is, which gives the state "found
// before, none left". The plain SQL goes past the model records, so the empty rollback is needed
// to make them read their rows again.
void useUp(int itemId) {
    marrowdin::Transaction using_(playerDb());
    playerDb().dbExecQuery("DELETE FROM user_item WHERE item_id = " + std::to_string(itemId) + ";");
    using_.commit();
    marrowdin::Transaction(playerDb()).rollback();
}

// Opens an area to the player; `entered` as after the first set-out.
void reachArea(int areaId, bool entered) {
    marrowdin::Transaction opening(playerDb());
    model::_UserArea::ptr row = model::_UserArea::add(model::_Area::findOne(areaId));
    // A failed ASSERT returns from this helper only, before the commit, and the calling test runs
    // on.
    ASSERT_TRUE(row);
    // Without this step the row stays as add() made it, which stands for an area that is released
    // but not yet entered. whereFound() names an area only once is_new is 0.
    if (entered) {
        row->is_new = 0;
        row.save();
    }
    opening.commit();
}

// Adds the player's own row for a shop item. This row is what turns "Sold at ------" into the
// shop's name in whereFound().
void offerShopItem(int shopItemId) {
    marrowdin::Transaction offering(playerDb());
    ASSERT_TRUE(model::_UserCityShopItem::add(model::_CityShopItem::findOne(shopItemId)));
    offering.commit();
}

// GoogleTest builds a new fixture for each test, so every case gets its own launch at 640x960 and
// starts with empty player tables.
class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start must come first because the rows are cleared through the running game's
        // connection. If it fails, SetUp stops here and GoogleTest skips the test body.
        ASSERT_TRUE(game_.start(dataFolder(), platform::Size(640, 960), shots()));
        clearPlayerRows();
    }
    scene::BookScene* openBook() {
        auto* book = platform::dyncast<scene::BookScene>(game_.open("book"));
        // ASSERT cannot be used in a function that returns a value, so a wrong scene is only
        // recorded here and callers check the pointer themselves.
        EXPECT_NE(book, nullptr);
        return book;
    }
    // Searches a single tab. The result is null both when the tab has no items and when the item
    // is not in it, so a non-null result also proves that the item sits in the expected category.
    static myui::TapItem* entry(myui::TabWindow* list, int tab, int itemId) {
        // The map is kept in a local because the iterator and the loop below point into it.
        const myui::TabWindow::ItemMap items = list->getItems();
        auto found = items.find(tab);
        if (found == items.end()) return nullptr;
        for (const auto& item : found->second)
            if (auto* e = platform::dyncast<myui::TapItem>(item.get()); e && e->getItemId() == itemId) return e;
        return nullptr;
    }
    // Looks only at the direct children of the running scene and returns the first details dialog.
    // Null means that none is open, which is how the test sees that OK closed it.
    static layer::ItemDetailDialog* openDialog() {
        for (const auto& child : platform::Director::getInstance().getRunningScene()->getChildren())
            if (auto* dialog = platform::dyncast<layer::ItemDetailDialog>(child.get())) return dialog;
        return nullptr;
    }

    LaunchedGame game_;
};

// Compares two items of the same tab. Moonleaf has a collection record but no stock, so it keeps
// its name and an enabled button and shows "Have 0". Sunroot has neither, so its name, count and
// button are all withheld.
TEST_F(BookTest, EntriesShowTheCollectionAndSilhouettesForWhatWasNeverFound) {
    give(kMoonleaf);
    useUp(kMoonleaf);  // acquired once, none held now
    scene::BookScene* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getMode(), scene::BookScene::kModeNone);
    // The first child of the sub menu opens the item list, so getItemList() is read only after
    // this tap.
    LaunchedGame::tap(book->getSubMenu()->getChildren().front().get());
    myui::TabWindow* list = book->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(book->getMode(), scene::BookScene::kModeItemList);
    EXPECT_FALSE(book->getSubMenu()->isVisible());

    myui::TapItem* moonleaf = entry(list, 1, kMoonleaf);
    myui::TapItem* sunroot = entry(list, 1, kSunroot);
    ASSERT_NE(moonleaf, nullptr);
    ASSERT_NE(sunroot, nullptr);
    // Labels, button and icon mean something only once the entry has been filled, so this is
    // asserted before they are read.
    ASSERT_TRUE(moonleaf->isSetUp());
    EXPECT_EQ(moonleaf->getNameLabel()->getString(), "Moonleaf");
    EXPECT_EQ(moonleaf->getAnyTextLabel()->getString(), "Have 0");
    EXPECT_TRUE(moonleaf->getAnyTextLabel()->isVisible());
    EXPECT_TRUE(moonleaf->getButton()->isEnabled());
    EXPECT_EQ(moonleaf->getIcon()->getBlendFunc().src, platform::BlendFunc::normal().src);

    EXPECT_EQ(sunroot->getNameLabel()->getString(), scene::BookScene::kUnknown);
    EXPECT_FALSE(sunroot->getAnyTextLabel()->isVisible());
    EXPECT_FALSE(sunroot->getButton()->isEnabled());
    // With this source factor a pixel counts for 1 minus its alpha: a fully opaque one is
    // multiplied by 0 and adds none of its own colour. That leaves the item's shape without its
    // picture.
    EXPECT_EQ(sunroot->getIcon()->getBlendFunc().src, platform::BlendFactor::OneMinusSrcAlpha);

    // Every item is listed once, in the tab of its category; a never-found recipe names its kind.
    std::size_t listed = 0;
    // Adds up the entries of all tabs, including those not opened yet. A forgotten item makes the
    // sum smaller than the master data and a repeated one makes it larger.
    for (const auto& [tab, items] : list->getItems()) listed += items.size();
    EXPECT_EQ(listed, model::_Item::all().size());
    // The entries of tab 5 already exist, but the recipe is checked for being set up only after
    // its tab has been opened.
    LaunchedGame::tap(list->getTabNode(5));
    myui::TapItem* recipe = entry(list, 5, kRecipeBasics);
    ASSERT_NE(recipe, nullptr);
    ASSERT_TRUE(recipe->isSetUp());
    EXPECT_FALSE(recipe->getButton()->isEnabled());
    EXPECT_FALSE(recipe->getAnyTextLabel()->isVisible());
    EXPECT_TRUE(recipe->getAnyText2Label()->isVisible());
    EXPECT_EQ(recipe->getAnyText2Label()->getString(), "Recipe");

    // A found item opens its details; closing the list brings the sub menu back.
    LaunchedGame::tap(list->getTabNode(1));
    // This is the entry found before the tabs were switched, so the list must keep its entries
    // alive when another tab is shown.
    LaunchedGame::tap(moonleaf->getButton());
    layer::ItemDetailDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName()->getString(), "Moonleaf");
    EXPECT_EQ(dialog->getPrice()->getString(), "20 G");
    // The price and the info text take turns: an item with a price shows the first and hides the
    // second. The test for items without a shop price checks the reverse.
    EXPECT_TRUE(dialog->getPriceNode()->isVisible());
    EXPECT_FALSE(dialog->getInfo()->isVisible());
    LaunchedGame::tap(dialog->getOkButton());
    EXPECT_EQ(openDialog(), nullptr);
    LaunchedGame::tap(list->getCancelButton());
    // Cancel makes the book let go of its list, so `list` and the entries found through it are not
    // used after this point.
    EXPECT_EQ(book->getItemList(), nullptr);
    EXPECT_TRUE(book->getSubMenu()->isVisible());
}

// whereFound() is static and needs no open dialog. It gives one line per place, areas before
// shops, and puts dashes for a place not reached, so the number of lines is the same whatever the
// progress.
TEST_F(BookTest, WhereFoundNamesOnlyThePlacesThePlayerHasReached) {
    struct Case {
        const char* what;
        int itemId;
        std::function<void()> progress;
        std::string expected;
    };
    // Fire Salt shows how lines are counted: its two rewards in area 2 share one line, areas 7, 8
    // and 9 add three, and the shop makes five. An item with no place at all gets a sentence of
    // its own instead of an empty text.
    const std::vector<Case> cases = {
        // Glow Moss is found in areas 1 to 3, Fire Salt in 2 and 7 to 9, Moonleaf in 1 and 3.
        {"nothing reached", kGlowMoss, [] {}, "Found in ------\nFound in ------\nFound in ------"},
        {"area 1 entered, area 2 released but not entered", kGlowMoss,
         [] {
             reachArea(1, true);
             reachArea(2, false);
         },
         "Found in Whisperwood - Forest Edge\nFound in ------\nFound in ------"},
        {"two rewards of one area give one line; the shop selling it not reached", kFireSalt,
         [] { reachArea(2, true); },
         "Found in Whisperwood - Deep Grove\nFound in ------\nFound in ------\nFound in ------\nSold at ------"},
        {"area lines before shop lines; shop not offered yet", kMoonleaf, [] { reachArea(1, true); },
         "Found in Whisperwood - Forest Edge\nFound in ------\nSold at ------"},
        {"shop offered the item", kMoonleaf, [] { offerShopItem(kMoonleafShopItem); },
         "Found in ------\nFound in ------\nSold at Olga's Materials"},
        {"found nowhere", kOldKey, [] {}, "Not found anywhere yet"},
    };
    // The rows are cleared before each case, so progress does not add up and the cases may stand
    // in any order.
    for (const Case& c : cases) {
        clearPlayerRows();
        c.progress();
        EXPECT_EQ(layer::ItemDetailDialog::whereFound(c.itemId), c.expected) << c.what;
    }
}

// Setup alone fills the dialog, so it is checked here without being shown. The price node must be
// hidden for all three items, and only the text in its place differs.
TEST_F(BookTest, ItemsWithoutAShopPriceShowTheirKindOrTheLayoutsText) {
    const struct {
        int itemId;
        const char* info;  // null: the layout's own text stays
    } cases[] = {{kPureSpirit, "Additive"}, {kRecipeBasics, "Recipe"}, {kOldKey, nullptr}};
    for (const auto& c : cases) {
        platform::RefPtr<layer::ItemDetailDialog> dialog(layer::ItemDetailDialog::create());
        ASSERT_NE(dialog, nullptr);
        // Read before setup(), which may replace the text. It is the expected value for the item
        // whose info is null.
        const std::string layoutText = dialog->getInfo()->getString();
        ASSERT_TRUE(dialog->setup(c.itemId));
        EXPECT_FALSE(dialog->getPriceNode()->isVisible()) << c.itemId;
        EXPECT_TRUE(dialog->getInfo()->isVisible()) << c.itemId;
        EXPECT_EQ(dialog->getInfo()->getString(), c.info ? std::string(c.info) : layoutText) << c.itemId;
    }
    platform::RefPtr<layer::ItemDetailDialog> unknown(layer::ItemDetailDialog::create());
    // An id without master data must make setup() return false, so the caller can tell that there
    // is nothing to show.
    EXPECT_FALSE(unknown->setup(99999));
}

// Every state of the book at the two phone frames.
class BookAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    // The frame size is the test parameter, so the test body starts the game itself with
    // GetParam() instead of a SetUp with a fixed size.
    LaunchedGame game_;
};

TEST_P(BookAudit, EveryStateOfTheBookPassesTheAudit) {
    ASSERT_TRUE(game_.start(dataFolder(), GetParam(), shots()));
    clearPlayerRows();
    // Only some items are given, so the audit meets found entries as well as silhouettes.
    for (int id : {kMoonleaf, kGlowMoss, kPureSpirit, 31, 40}) give(id);
    // With area 1 entered, the Glow Moss details hold a real place name next to dashed lines.
    reachArea(1, true);
    testsupport::UiAudit& audit = game_.audit();
    auto* book = platform::dyncast<scene::BookScene>(game_.open("book"));
    ASSERT_NE(book, nullptr);
    EXPECT_UI_AUDIT(audit, "book");
    LaunchedGame::tap(book->getSubMenu()->getChildren().front().get());
    myui::TabWindow* list = book->getItemList();
    ASSERT_NE(list, nullptr);
    // Tabs are numbered from 1, so the last one is kCategories itself.
    for (int tab = 1; tab <= scene::BookScene::kCategories; ++tab) {
        LaunchedGame::tap(list->getTabNode(tab));
        EXPECT_UI_AUDIT(audit, "book list tab " + std::to_string(tab));
    }
    for (int id : {kGlowMoss, kPureSpirit}) {
        platform::RefPtr<layer::ItemDetailDialog> dialog(layer::ItemDetailDialog::create());
        ASSERT_TRUE(dialog->setup(id));
        dialog->show();
        LaunchedGame::step(2);
        EXPECT_UI_AUDIT(audit, "item details " + std::to_string(id));
        LaunchedGame::tap(dialog->getOkButton());
        // OK must take the dialog out of its parent. The RefPtr still holds the dialog, so it can
        // be asked after its removal.
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
}

// Gives names such as "640x960". The casts matter because GoogleTest allows no dot in a test name,
// and to_string of the float 640 would give "640.000000".
INSTANTIATE_TEST_SUITE_P(Frames, BookAudit, ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace

namespace {

// The running scene once it is a `T`, stepping up to five seconds of frames.
template <class T>
T* waitForScreen() {
    for (int frame = 0; frame < 300; ++frame) {
        // Checked before stepping, so a scene that is already running is returned without using up
        // a frame.
        if (auto* screen = platform::dyncast<T>(platform::Director::getInstance().getRunningScene())) return screen;
        LaunchedGame::step();
    }
    return nullptr;
}

TEST_F(BookTest, TheGlobalMenuOpensTheBookAndTheOtherMenu) {
    ASSERT_NE(game_.open("alchemy"), nullptr);
    LaunchedGame::tap(LaunchedGame::buttonTitled(platform::Director::getInstance().getRunningScene(), "Book"));
    scene::BookScene* book = waitForScreen<scene::BookScene>();
    ASSERT_NE(book, nullptr);
    // The wait ends as soon as the book is the running scene, so it gets two more frames before
    // its menu is tapped.
    LaunchedGame::step(2);
    LaunchedGame::tap(LaunchedGame::buttonTitled(book, "Other"));
    EXPECT_NE(waitForScreen<scene::EtcScene>(), nullptr);
}

}  // namespace
