/*
 * Prepares a small shop world for the tests and gives them helpers to drive it. The master rows
 * are loaded once per process, while prepare runs at every start of the stage and brings the
 * player's tables, clock and globals back to the same point. Helpers that change the player go
 * through the models inside a committed transaction, whereas runSql and number speak to the
 * database directly. Entering a shop hands its id over in GlobalEntity, and taps can be sent
 * either as bus events or as touches on a node.
 */
#include "ShopFixture.h"

#include <cstdlib>
#include <ctime>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_Chara.h"
#include "Model/_User.h"
#include "Model/_UserTutorial.h"
#include "Scene/LoadingScene.h"
#include "Scene/ShopScene.h"
#include "UI/TapItemBase.h"
#include "Util/ScriptMessageBoxes.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/testing/TestHarness.h"

namespace shoptest {

namespace {

// In a raw string the \n in the texts stays a backslash and an n, and that is what the database
// stores; the doubled quotes are SQL's own escape. City_Shop_Item ids differ from item ids: Clear
// Water is item 3 but shop item 2. Shop item 7 is the one locked row.
const char* kMasterRows = R"SQL(
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (3, 'Olga', 1, 'olga', 'Olga, Shopkeeper');
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (1, 'Moonleaf', 'item', 'material', 'herb', 10, 60, 0),
  (3, 'Clear Water', 'item', 'material', 'liquid', 5, 60, 0),
  (20, 'Honey Bread', 'item', 'food', 'bread', 30, 60, 0),
  (101, 'Recipe: Kitchen', 'recipe', 'other', '', 0, 0, 0),
  (102, 'Recipe: Smithing', 'recipe', 'other', '', 0, 0, 0),
  (120, 'Pure Spirit', 'compound_item', 'other', '', 0, 0, 0),
  (130, 'Flower Vase', 'shop_decorate', 'goods', '', 0, 0, 0);
INSERT INTO Tutorial (id, name) VALUES (8, 'City shop: first purchase');
INSERT INTO Level (id, level, exp, total_exp, power) VALUES (1, 1, 10, 0, 20), (2, 2, 20, 10, 21);
INSERT INTO city (id, name, x, y, pos_x, pos_y, bgm, lock) VALUES
  (1, 'Arlen', 480, 640, 240, 320, '1', 0), (2, 'Brookvale', 480, 640, 240, 320, '2', 0);
INSERT INTO city_shop (id, city_id, name) VALUES (1, 1, 'Olga''s Materials'), (2, 2, 'Brookvale Goods');
INSERT INTO City_Shop_Item (id, city_shop_id, item_id, price, first_num, next_num, num_random, quality, lock) VALUES
  (1, 1, 1, 100, 5, 3, 5, 30, 0), (2, 1, 3, 10, 10, 10, 10, 0, 0), (3, 1, 20, 40, 2, 0, 0, 20, 0),
  (4, 1, 101, 120, 1, 0, 0, 0, 0), (5, 1, 120, 0, 3, 0, 0, 0, 0), (6, 1, 130, 60, 1, 0, 0, 0, 0),
  (7, 1, 102, 300, 1, 0, 0, 0, 1), (8, 2, 1, 15, 4, 2, 2, 30, 0);
INSERT INTO Text (id, key, chara, "index", align, time, event, text) VALUES
  (1, 'shop.1', 3, 0, 0, 1, 0, 'Welcome to Olga''s Materials!\nFresh herbs every morning.'),
  (2, 'shop_buy_num.1', 3, 0, 0, 1, 0, 'How many would you like?'),
  (3, 'shop_buy_confirm.1', 3, 0, 0, 1, 0, 'Is that right, dear?'),
  (4, 'shop_buy_ok.1', 3, 1, 0, 1, 0, 'Thank you!\nCome again.'),
  (5, 'shop_buy_cancel.1', 3, 0, 0, 1, 0, 'Take your time.'),
  (6, 'tutorial.city_shop', 3, 0, 0, 1, 0, 'Buy materials here\nwhen you run short.'),
  (7, 'tutorial.city_shop_tab', 3, 0, 0, 1, 0, 'My goods are sorted by kind.\nTap a tab at the top to look.'),
  (8, 'tutorial.city_shop_buy', 3, 1, 0, 1, 0, 'Tap something you need, choose\nhow many, then confirm to pay.');
INSERT INTO system_text (id, key, text) VALUES
  (1, 'common.quality.text', 'Q%d'), (2, 'common.name.magic_item', 'Magic Stone'),
  (3, 'item.category.1', 'Material'), (4, 'item.category.2', 'Food'), (5, 'item.category.3', 'Goods'),
  (6, 'item.category.4', 'Weapon'), (7, 'item.category.5', 'Other'),
  (8, 'book.item.label.recipe', 'Recipe'), (9, 'book.item.label.shop_decorate', 'Decoration'),
  (10, 'book.item.label.compound_item', 'Additive'), (11, 'shop.buy.soldout', 'Sold out'),
  (12, 'shop.buy.notenough', 'Not enough money'), (13, 'shop.buy.numpad.title', 'How many? (max %s)'),
  (14, 'shop.buy.title', 'Buy'), (15, 'shop.buy.body', 'Buy %s x%d for %s?'),
  (16, 'common.header.level.title', 'Lv %d'), (17, 'common.header.level.title.alchemy', 'Alchemy Lv %d'),
  (18, 'common.header.exp.num', '%d%%'), (19, 'common.header.power.num', '%d/%d'),
  (20, 'common.header.power.time', 'Full in %02d:%02d'), (21, 'common.header.item.title', '%s'),
  (22, 'common.header.level.title.adventure', 'Lv %d'), (23, 'common.button.close', 'Close'),
  (24, 'common.maxnum.text', 'max %d'), (25, 'common.button.ok', 'OK'), (26, 'common.button.cancel', 'Cancel');
)SQL";

// Serves both for emptying the tables and for playerState. A player table left out would carry its
// rows into the next test, and changes to it would not show in a snapshot.
const std::vector<std::string> kPlayerTables = {"user",          "user_item",          "user_item_collection",
                                                "User_City_Shop_Item", "user_tutorial", "user_pay_history"};

// Created on first use and never destroyed, so the databases stay in place for the whole process
// and tests only reset their contents.
const testsupport::TestDatabases& databases() {
    static auto* shared = new testsupport::TestDatabases("alchemy-shop", kMasterRows);
    return *shared;
}

marrowdin::Database& player() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

// The order matters: the test databases go ahead of the search paths before a connection is asked
// for, and the tables are emptied before checkAndCreate, so that it makes a new player. The clock
// starts ten minutes past an hour, which leaves fifty minutes to the next restock boundary.
void prepare() {
    databases().putAheadOfSearchPaths();
    platform::Clock::setUnixTime(kHourStart + 600);
    testsupport::emptyPlayerTables(player(), kPlayerTables);
    model::_User::checkAndCreate();
    model::_Chara::findOne(1);
    model::GlobalEntity::setStringObject("Rina", "_User::nickname");
    // The lesson's lines go to the game's message boxes, as after start-up.
    util::ScriptMessageBoxes::install();
}

}  // namespace

void ShopTest::SetUp() {
    // Hour boundaries are local-time hours; on UTC they are this clock's whole hours.
    if (const char* tz = std::getenv("TZ")) {
        hadTz_ = true;
        // Copied into a string, because the setenv call below may invalidate the memory getenv
        // returned.
        savedTz_ = tz;
    }
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ now.
    tzset();
    stage_.start(databases().writable(), prepare);
}

// Starts over within one test at another frame size. As prepare runs again, money, tutorials and
// stock set earlier are lost, and scene or node pointers from before must not be used.
void ShopTest::restartAt(platform::Size frameSize) {
    manager::MessageBoxManager::sharedManager()->clear();
    platform::Director::getInstance().reset();
    scene::LoadingScene::currentScene = nullptr;
    stage_.finish();
    stage_.start(databases().writable(), prepare, frameSize);
}

// The script is stopped first and its presenter taken away, so that it cannot add messages once
// the boxes are cleared. The stage ends after the shared state is reset, and the time zone is
// restored last.
void ShopTest::TearDown() {
    util::ScriptRunner::shared()->cleanup();
    util::ScriptRunner::shared()->setMessagePresenter({});
    manager::MessageBoxManager::sharedManager()->clear();
    manager::MessageBoxManager::sharedManager()->setModal(true);
    scene::LoadingScene::currentScene = nullptr;
    model::GlobalEntity::removeAllObjects();
    stage_.finish();
    if (hadTz_) {
        setenv("TZ", savedTz_.c_str(), 1);
    } else {
        // Unsetting differs from storing an empty string: an empty TZ means UTC, while an absent
        // one selects the system's zone.
        unsetenv("TZ");
    }
    tzset();
}

// Bypasses the model objects, so a record already loaded keeps its old values until the
// connection's live records are reloaded.
void ShopTest::runSql(const std::string& sql) { player().dbExecQuery(sql); }

// Returns the first column of the first row, or -1 when there is no row. A COUNT query always has
// a row, so nothing found gives 0 there.
int ShopTest::number(const std::string& sql) {
    marrowdin::SQLiteSelect select(player().handle(), sql);
    return select.step() ? select.get_int(0) : -1;
}

void ShopTest::setClock(long seconds) { platform::Clock::setUnixTime(seconds); }

// Changes the model object and saves it, so the player in memory and the stored row agree.
void ShopTest::setMoney(int money) {
    model::_User::ptr user = model::_User::get();
    user->money = money;
    marrowdin::Transaction saving(player());
    user.save();
    saving.commit();
}

// Marks the lesson as done; it does not erase the record of it.
void ShopTest::clearTutorial(int id) {
    marrowdin::Transaction clearing(player());
    model::_UserTutorial::clear(id);
    clearing.commit();
}

std::string ShopTest::playerState() { return testsupport::snapshotTables(player(), kPlayerTables); }

// The id must be in GlobalEntity before the scene is created, since create takes no argument.
// Frames are then run so the director can switch scenes before the caller looks at the window.
scene::ShopScene* ShopTest::enterShop(int cityShopId, bool lessonCleared) {
    manager::MessageBoxManager::sharedManager()->clear();
    if (lessonCleared && !model::_UserTutorial::isClear(scene::ShopScene::kTutorialCityShop))
        clearTutorial(scene::ShopScene::kTutorialCityShop);
    model::GlobalEntity::setIntegerObject(cityShopId, "cityShopId");
    scene::ShopScene* shop = scene::ShopScene::create();
    platform::Director::getInstance().replaceScene(shop);
    frame(2);
    return shop;
}

// Looks through the entries of every tab, not just the one on display, and compares shop item ids.
// The result is null when there is no window, no such entry, or the entry is not a TapItem.
myui::TapItem* ShopTest::entry(scene::ShopScene* shop, int cityShopItemId) {
    if (!shop || !shop->getWindow()) return nullptr;
    for (const auto& [tab, entries] : shop->getWindow()->getItems())
        for (const auto& item : entries)
            if (item->getId() == cityShopItemId) return platform::dyncast<myui::TapItem>(item.get());
    return nullptr;
}

// Sends the tap event straight to the listeners, so the item's place on the screen plays no part.
// Unlike touch it runs no frame; the caller does that.
void ShopTest::tap(myui::TapItem* item) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(myui::TapItemBase::kTapEvent, item));
}

void ShopTest::touch(const platform::Node* node) {
    ASSERT_NE(node, nullptr);
    platform::TestHarness::tap(node);
    frame();
}

}  // namespace shoptest
