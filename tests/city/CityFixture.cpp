/*
 * Runs the city screen in tests on a headless stage, over a shared set of master rows and a player
 * who is made anew at each start. The stage is handed prepare, which puts search paths, clock,
 * player tables and stored values into a known state. A test then fills in what it needs, calls
 * enterCity and drives the screen through the event bus, the message boxes and the mission dialog.
 * The message box manager, the stored values and the loading scene pointer are process-wide, so
 * TearDown clears them before the stage finishes, or the next test would start with them.
 */
#include "CityFixture.h"

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/MissionInfoDialog.h"
#include "Manager/DataManager.h"
#include "Manager/MessageBoxManager.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/SpriteChara.h"
#include "Model/_Chara.h"
#include "Model/_User.h"
#include "Model/_UserItem.h"
#include "Model/_UserItemCollection.h"
#include "Model/_UserTutorial.h"
#include "Scene/CityScene.h"
#include "Scene/LoadingScene.h"
#include "UI/TapItemBase.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"

namespace citytest {

namespace {

// The tests assert on these ids, so renumbering a row breaks them. In mission_order, value1 to
// value3 of an item order are item, number and lowest quality: order 1 asks for two of item 12 at
// 40 or better. The raw string keeps \n as a backslash and an n, so that is what the Text rows
// hold. Key 'm28.after' has no Text row, and the tutorial test relies on no message following
// mission 28.
const char* kMasterRows = R"SQL(
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (2, 'Bram', 1, 'bram', 'Bram the Woodcutter'),
  (3, 'Olga', 1, 'olga', 'Olga, Shopkeeper'), (4, 'Ivo', 1, 'ivo', 'Master Ivo');
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (3, 'Clear Water', 'item', 'material', 'liquid', 5, 60, 0),
  (12, 'Beast Hide', 'item', 'material', 'hide', 10, 60, 0),
  (20, 'Honey Bread', 'item', 'food', 'bread', 30, 60, 0);
INSERT INTO Tutorial (id, name) VALUES (9, 'Adventure: first set-out'), (13, 'My shop: calling customers'),
  (14, 'First mission');
INSERT INTO Level (id, level, exp, total_exp, power) VALUES (1, 1, 10, 0, 20), (2, 2, 20, 10, 21);
INSERT INTO city (id, name, x, y, pos_x, pos_y, bgm, lock) VALUES
  (1, 'Arlen', 480, 640, 240, 320, '1', 0), (2, 'Brookvale', 480, 640, 240, 320, '2', 0),
  (3, 'Corvel', 560, 720, 550, 20, '', 0), (4, 'Duskmere', 480, 640, 240, 320, '1', 1);
INSERT INTO city_shop (id, city_id, name) VALUES (1, 1, 'Olga''s Materials');
INSERT INTO city_object (id, city_id, name, x, y, type, value, value_str, lock, anim, minX, maxX, minY, maxY) VALUES
  (1, 1, 'Olga''s Materials', 120, 400, 'shop', 1, '', 0, 0, 0, 0, 0, 0),
  (2, 1, 'To Corvel', 400, 120, 'city', 3, 'Corvel', 0, 0, 0, 0, 0, 0),
  (3, 1, 'Bram', 240, 260, 'chara', 2, 'town.bram', 0, 0, 2, 2, 1, 1),
  (4, 1, 'Ivo', 300, 500, 'chara', 4, 'town.ivo', 1, 0, 0, 0, 0, 0),
  (5, 3, 'To Arlen', 80, 120, 'city', 1, 'Arlen', 0, 0, 0, 0, 0, 0);
INSERT INTO mission (id, city_id, chara_id, emo_id, x, y, loop, title, detail, open_type, open_value1, open_value2,
                     open_value3, message_before, message_after, anim, script_after) VALUES
  (5, 1, 3, 1, 200, 300, 0, 'Hides', 'Two good hides.', '', 0, 0, 0, 'm5.before', 'm5.after', 0, 's5'),
  (7, 1, 4, 1, 300, 300, 0, 'Road', 'Set out once.', '', 0, 0, 0, '', 'm7.after', 0, ''),
  (8, 1, 2, 1, 350, 350, 0, 'After', 'Later.', 'mission', 5, 0, 7, '', '', 0, ''),
  (9, 1, 2, 1, 100, 350, 0, 'Soon', 'In an hour.', 'time', 3600, 0, 0, '', '', 0, ''),
  (28, 1, 4, 1, 250, 200, 0, 'Parcel', 'Two waters.', '', 0, 0, 0, '', 'm28.after', 0, ''),
  (10, 2, 2, 1, 200, 300, 1, 'Daily', 'Every day.', '', 0, 0, 0, '', 'm10.after', 0, ''),
  (11, 2, 3, 1, 300, 300, 0, 'Big order', 'Four things.', '', 0, 0, 0, '', '', 0, ''),
  (12, 2, 4, 1, 250, 400, 0, 'Garden', 'Find the path.', '', 0, 0, 0, '', 'm12.after', 0, '');
INSERT INTO mission_order (id, mission_id, type, value1, value2, value3) VALUES
  (1, 5, 'item', 12, 2, 40), (2, 7, 'tutorial', 9, 0, 0), (3, 8, 'item', 3, 1, 0), (4, 9, 'item', 3, 1, 0),
  (5, 28, 'item', 3, 2, 0), (6, 10, 'item', 3, 1, 0),
  (7, 11, 'item', 3, 1, 0), (8, 11, 'item', 3, 1, 0), (9, 11, 'tutorial', 9, 0, 0), (10, 11, 'item', 12, 1, 0),
  (11, 12, 'item', 3, 1, 0);
INSERT INTO mission_reward (id, mission_id, type, value1, value2, value3) VALUES
  (1, 5, 'item', 20, 1, 40), (2, 5, 'money', 100, 0, 0), (3, 7, 'magic_item', 1, 0, 0),
  (4, 28, 'money', 300, 0, 0), (5, 10, 'money', 10, 0, 0), (6, 11, 'money', 50, 0, 0),
  (7, 12, 'city_object', 4, 0, 0);
INSERT INTO Text (id, key, chara, "index", align, time, event, text) VALUES
  (1, 'town.bram', 2, 0, 0, 1, 0, 'Morning, {nickname}!\nWood again?'),
  (2, 'm5.before', 3, 0, 0, 1, 0, 'I need hides.'),
  (3, 'm5.after', 3, 0, 0, 1, 0, 'Thank you!'),
  (4, 'm12.after', 4, 0, 0, 1, 0, 'The garden is open.'),
  (5, 'm10.after', 2, 0, 0, 1, 0, 'See you tomorrow.');
INSERT INTO system_text (id, key, text) VALUES
  (1, 'common.quality.text', 'Q%d'), (2, 'common.name.magic_item', 'Magic Stone'),
  (3, 'common.button.close', 'Close'), (4, 'mission.dialog.receive', 'Accept'),
  (5, 'mission.dialog.deliver', 'Deliver'), (6, 'mission.dialog.status.inreceive', 'In progress'),
  (7, 'mission.dialog.status.cleared', 'Cleared'), (8, 'mission.dialog.item.havenum', 'Have %d'),
  (9, 'mission.dialog.item.short', 'Short'), (10, 'city.notfound.error.title', 'Coming soon'),
  (11, 'city.notfound.error.body', 'Not yet.'), (12, 'city.notfound.error.ok', 'Review'),
  (13, 'city.notfound.error.cancel', 'Close'), (14, 'common.same.item.select.num', '%d/%d'),
  (15, 'common.header.level.title', 'Lv %d'), (16, 'common.header.level.title.alchemy', 'Alchemy Lv %d'),
  (17, 'common.header.exp.num', '%d%%'), (18, 'common.header.power.num', '%d/%d'),
  (19, 'common.header.power.time', 'Full in %02d:%02d'), (20, 'common.header.item.title', '%s'),
  (21, 'common.header.level.title.adventure', 'Lv %d');
)SQL";

// The list is kept by hand: a player table missing here is not emptied by prepare, and its rows
// would pass from one test to the next.
const std::vector<std::string> kPlayerTables = {
    "user",           "user_item",        "user_item_collection", "user_companion", "User_City_Shop_Item",
    "user_city_object", "user_map_object", "user_pay_history",   "user_tutorial",  "user_mission"};

// Built on the first call and then shared by the tests of this process. The object is left
// allocated on purpose of its static pointer, so no destructor runs at exit while other statics
// may still use it.
const testsupport::TestDatabases& databases() {
    static auto* shared = new testsupport::TestDatabases("alchemy-city", kMasterRows);
    return *shared;
}

marrowdin::Database& player() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

void prepare() {
    // The test master first, then the picture folder the stage chose for its frame.
    databases().putAheadOfSearchPaths();
    // Also undoes a setClock of an earlier test. It comes before checkAndCreate, so the new player
    // is created under the fixed time.
    platform::Clock::setUnixTime(kNow);
    // Emptying must come before checkAndCreate, or the player of the previous test would still be
    // there.
    testsupport::emptyPlayerTables(player(), kPlayerTables);
    model::_User::checkAndCreate();
    model::_Chara::findOne(1);
    // Fills the {nickname} mark in the texts: 'Morning, {nickname}!' is shown as "Morning, Rina!".
    model::GlobalEntity::setStringObject("Rina", "_User::nickname");
}

}  // namespace

void CityTest::SetUp() { stage_.start(databases().writable(), prepare); }

// Runs prepare again, so items, tutorial steps and rows given before the call are gone afterwards,
// and scene pointers from before it must not be used. Call it first, then give and enterCity.
void CityTest::restartAt(platform::Size frameSize) {
    manager::MessageBoxManager::sharedManager()->clear();
    platform::Director::getInstance().reset();
    // A plain static pointer, which the director's reset does not set to null here.
    scene::LoadingScene::currentScene = nullptr;
    stage_.finish();
    stage_.start(databases().writable(), prepare, frameSize);
}

void CityTest::TearDown() {
    manager::MessageBoxManager::sharedManager()->clear();
    // Modality is a setting of the shared manager, so a test that turned it off must not pass that
    // on.
    manager::MessageBoxManager::sharedManager()->setModal(true);
    scene::LoadingScene::currentScene = nullptr;
    model::GlobalEntity::removeAllObjects();
    stage_.finish();
}

void CityTest::runSql(const std::string& sql) { player().dbExecQuery(sql); }

// Returns the first column of the first row, or -1 when there is no row. A mission without a
// player row thus gives -1 for its clear_count, while a count(*) gives 0.
int CityTest::rowCount(const std::string& sql) {
    marrowdin::SQLiteSelect select(player().handle(), sql);
    return select.step() ? select.get_int(0) : -1;
}

// Adds one piece for each quality, so {30, 30, 30} makes three separate pieces. The collection
// entry is per item and is made once, even when the list is empty. Pieces and entry are committed
// together.
void CityTest::give(int itemId, const std::vector<int>& qualities) {
    marrowdin::Transaction giving(player());
    for (int quality : qualities) model::_UserItem::addItem(itemId, quality);
    model::_UserItemCollection::addIgnore(itemId);
    giving.commit();
}

void CityTest::clearTutorial(int id) {
    marrowdin::Transaction clearing(player());
    model::_UserTutorial::clear(id);
    clearing.commit();
}

void CityTest::setClock(long seconds) { platform::Clock::setUnixTime(seconds); }

// The id must be stored before create, because the scene takes its city from there. The result is
// not retained for the caller: it is good while that scene runs, so not after the next enterCity.
scene::CityScene* CityTest::enterCity(int cityId) {
    // Boxes belong to the shared manager and not to the old scene, so they would otherwise stay
    // over the new one.
    manager::MessageBoxManager::sharedManager()->clear();
    model::GlobalEntity::setIntegerObject(cityId, "cityId");
    scene::CityScene* city = scene::CityScene::create();
    platform::Director::getInstance().replaceScene(city);
    // The director has only been handed the scene so far; the change needs frames to take place.
    frame(2);
    return city;
}

// City objects use their bare id as tag and givers use kGiverTagBase plus the mission id, so
// object 5 and mission 5 stay apart. Gives null when the screen has no objects layer or the
// mission has no giver placed.
model::SpriteChara* CityTest::giver(scene::CityScene* city, int missionId) {
    platform::Node* objects = city->getObjectsLayer();
    if (!objects) return nullptr;
    return platform::dyncast<model::SpriteChara>(objects->getChildByTag(scene::CityScene::kGiverTagBase + missionId));
}

void CityTest::tapChara(model::SpriteChara* chara) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(model::SpriteChara::kTapEvent, chara));
}

// A failed ASSERT leaves only this method, and the calling test goes on, so callers check the next
// dialog themselves.
void CityTest::accept(scene::CityScene* city, int missionId) {
    model::SpriteChara* chara = giver(city, missionId);
    ASSERT_NE(chara, nullptr) << "no giver of mission " << missionId;
    tapChara(chara);
    // A story message first: read it to the end.
    for (int i = 0; i < 5 && !city->getMissionDialog(); ++i) manager::MessageBoxManager::sharedManager()->nextMessageCallback();
    layer::MissionInfoDialog* dialog = city->getMissionDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->isAccepted());
    dialog->onOk();
    frame();
}

// Expects an accepted mission and enough pieces for its orders. Orders without a window, such as
// tutorial orders, need no choice and are not visited. The last tap closes the dialog, so the
// caller must not use the pointer afterwards.
void CityTest::chooseAndDeliver(layer::MissionInfoDialog* dialog) {
    for (const auto& [orderId, window] : dialog->getOrderWindows()) {
        // Windows open one at a time: the tap on the order's entry opens this one, and onFinish
        // closes it before the next entry is tapped.
        event::EventManager::sharedManager()->sendEvent(
            event::Event::make(myui::TapItemBase::kTapEvent, dialog->getOrderItems().at(orderId).get()));
        ASSERT_EQ(dialog->getOpenWindow(), window.get());
        window->autoSelectLow();
        window->onFinish();
    }
    dialog->onOk();
    // The stamp's animation runs its course before a tap on it counts.
    frame(60);
    dialog->onTapClear();
}

// Unlike accept it reads no messages, since the opening story was told before the mission was
// accepted. Returns null when there is no giver or no dialog opened, which the tests assert on.
layer::MissionInfoDialog* CityTest::openDelivery(scene::CityScene* city, int missionId) {
    model::SpriteChara* chara = giver(city, missionId);
    if (!chara) return nullptr;
    tapChara(chara);
    frame();
    return city->getMissionDialog();
}

}  // namespace citytest
