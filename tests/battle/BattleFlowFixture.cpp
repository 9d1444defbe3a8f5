/*
 * Puts a battle on a headless stage with a small fixed set of master data and drives it as a
 * player would. The master rows and the system texts are built into databases once per process,
 * while SetUp empties the player tables for each test. A test may add a companion or build the
 * party itself, then starts a battle, taps buttons and runs frames until a condition holds. Party
 * members and the battle layer are held by the fixture, and TearDown releases them before the
 * stage counts leaked objects.
 */
#include "BattleFlowFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/_User.h"
#include "Model/_UserBattle.h"
#include "Model/_UserCompanion.h"
#include "TestDatabases.h"
#include "platform/app/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TestHarness.h"

namespace battleflow {

namespace {

// Pure non-attribute attacks, defence factors 1 and equal luck: a hit takes attack − defence.
// Level rows: 1 → 2 at 25, 2 → 3 at 55, 3 → 4 at 95, 4 → 5 at 145; level 5 is the top (span 0).
const char* kMasterRows = R"SQL(
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (2, 'Bram', 1, 'bram', 'Bram');
INSERT INTO Companion (id, chara_id, collect_detail, collect_category, collect_sub_category, collect_num,
                       collect_probability, price) VALUES (1, 2, '', '', '', 0, 0, 0);
INSERT INTO battle_status (id, chara_id, base_hp, base_mp, base_atk, base_def, base_agi, base_matk, base_mdef,
                           base_luck, max_hp, max_mp, max_atk, max_def, max_agi, max_matk, max_mdef, max_luck) VALUES
  (1, 1, 60, 20, 20, 6, 12, 10, 5, 5, 1050, 1010, 1010, 996, 1002, 1000, 995, 5),
  (2, 2, 70, 10, 16, 8, 8, 4, 4, 5, 1060, 1000, 1006, 998, 998, 994, 994, 5);
INSERT INTO Level (id, level, exp, total_exp, power) VALUES
  (1, 1, 25, 0, 20), (2, 2, 30, 25, 21), (3, 3, 40, 55, 22), (4, 4, 50, 95, 23), (5, 5, 0, 145, 24);
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (3, 'Clear Water', 'item', 'material', 'water', 30, 50, 1),
  (11, 'Spider Silk', 'item', 'material', 'cloth', 70, 130, 2),
  (40, 'Small Potion', 'item', 'other', 'potion', 50, 60, 1);
INSERT INTO equipment (id, item_id, category, type, atk_type, effect, target, hp, mp, atk, def, matk, mdef, agi,
                       luck, none, fire, water, wood, wind, light, dark, allow_chara) VALUES
  (1, 40, 'item', 'heal', 'normal', '', '', 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ',1,2,');
INSERT INTO enemy (id, name, name_strlen, sprite_name, level, exp, hp, mp, atk_type, atk, def, agi, matk, mdef, luck,
                   none_atk, fire_atk, water_atk, wood_atk, wind_atk, light_atk, dark_atk,
                   none_def, fire_def, water_def, wood_def, wind_def, light_def, dark_def, scale) VALUES
  (1, 'Green Slime', 11, 'slime', 1, 20, 40, 0, 'normal', 14, 4, 10, 0, 3, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.6),
  (2, 'Forest Bat', 10, 'bat', 2, 31, 30, 0, 'normal', 12, 2, 14, 0, 4, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.5),
  (3, 'Snail', 5, 'slime', 1, 1, 20, 0, 'normal', 1, 1, 1, 0, 1, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.5),
  (4, 'Frost Wisp', 10, 'wisp', 4, 18, 500, 0, 'normal', 1, 200, 40, 0, 12, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.55),
  (5, 'Moss Troll', 10, 'troll', 9, 60, 900, 0, 'normal', 500, 300, 30, 0, 10, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.9),
  (6, 'Stone Golem', 11, 'golem', 5, 140, 1, 0, 'normal', 1, 0, 1, 0, 6, 5, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 0.8);
INSERT INTO enemy_party (id, enemy_id1, enemy_id2, enemy_id3, type) VALUES
  (1, 1, 2, 0, ''), (2, 1, 0, 0, 'boss'), (3, 3, 0, 0, ''), (4, 4, 0, 0, ''), (5, 5, 0, 0, ''), (6, 6, 0, 0, ''),
  (7, 1, 2, 3, '');
INSERT INTO enemy_reward (id, enemy_id, probability, type, value1, value2, value3) VALUES
  (1, 1, 100, 'item', 3, 1, 30), (2, 2, 1, 'item', 11, 1, 35), (3, 2, 100, 'item', 3, 2, 30);
INSERT INTO skill (id, chara_id, level, name, detail, type, effect, target, hp, mp, atk, def, matk, mdef, agi, luck,
                   use_mp, none, fire, water, wood, wind, light, dark, turn) VALUES
  (1, 1, 1, 'Fire Spark', 'Fire at one enemy.', 'damage', 'fire', 1, 0, 0, 0, 0, 1, 0, 0, 0, 4,
   0, 1.2, 0, 0, 0, 0, 0, 0),
  (2, 1, 1, 'Plain Spark', 'Fire, no show.', 'damage', 'none', 1, 0, 0, 0, 0, 1, 0, 0, 0, 4,
   0, 1.2, 0, 0, 0, 0, 0, 0),
  (3, 1, 3, 'Healing Mist', 'Heals the party 40.', 'heal', 'heal', 0, 40, 0, 0, 0, 0, 0, 0, 0, 6,
   0, 0, 0, 0, 0, 0, 0, 0);
)SQL";

// Quotes a string as an SQL literal by doubling each single quote: It's becomes 'It''s'. Without
// this a text with an apostrophe would end its literal early and break the whole script.
std::string sqlText(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

/// The game's own system texts, so that the screens show what a player reads.
std::string systemTextRows() {
    std::string rows;
    const std::filesystem::path folder = std::filesystem::path(ALCHEMY_SOURCE_DIR) / "content" / "texts";
    // The directory order is unspecified, so if two files held the same key, which of them wins
    // would not be fixed.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("system_text", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Blank lines, # comments and the heading row carry no text.
            if (line.empty() || line[0] == '#' || line.rfind("key\t", 0) == 0) continue;
            // Only the first tab separates key from text; later tabs stay in the text, and a line
            // without one is skipped.
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            std::string text = line.substr(tab + 1);
            // Turns each written backslash and n into a real line break. Every pass removes one
            // backslash, so the loop ends.
            for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            // REPLACE lets a repeated key overwrite the earlier row instead of failing the script.
            // The key ok with the text It's done gives VALUES ('ok', 'It''s done').
            rows += "INSERT OR REPLACE INTO system_text (key, text) VALUES (" + sqlText(line.substr(0, tab)) + ", " +
                    sqlText(text) + ");\n";
        }
    }
    return rows;
}

const testsupport::TestDatabases& folders() {
    // Built on first use and never deleted, so the databases stay available to every later test of
    // the process and are not torn down among other statics at exit.
    static auto* shared = new testsupport::TestDatabases("alchemy-battleflow", std::string(kMasterRows) + systemTextRows());
    return *shared;
}

}  // namespace

void BattleFlowTest::SetUp() {
    // An audit is made only for a frame other than the design one, so frame_ must be chosen before
    // SetUp runs and audit_ stays null otherwise.
    if (!(frame_ == testsupport::HeadlessStage::kDesignFrame)) {
        audit_ = std::make_unique<testsupport::UiAudit>(static_cast<int>(frame_.width),
                                                        static_cast<int>(frame_.height));
    }
    stage_.start(
        folders().writable(),
        [] {
            // The test folders go on the search path before either connection is asked for, so
            // that opening one can find the databases made here.
            folders().putAheadOfSearchPaths();
            manager::DataManager::sharedManager()->getMasterDataConnection();
            manager::DataManager::sharedManager()->getGameDataConnection();
        },
        frame_);
    testsupport::emptyPlayerTables(manager::DataManager::sharedManager()->getGameDataConnection(),
                                   {"user", "user_equipment", "user_companion", "user_battle", "user_item",
                                    "user_item_collection", "user_pay_history", "user_tutorial"});
    // The user table has just been emptied, so the row is created again before its level,
    // experience and paid items are set to known values.
    model::_User::checkAndCreate();
    model::_User::ptr user = model::_User::get();
    user->level = 1;
    user->exp = 0;
    user->pay_item = 0;
    user.save();
    // The C library's state before a process's first draw.
    unsigned short origin[3] = {0, 0, 0};
    // Restarts the sequence of the drand48 family, so a test draws the same numbers whether it
    // runs alone or after others. It has no effect on rand.
    seed48(origin);
}

void BattleFlowTest::TearDown() {
    // The order matters: the layer leaves the scene first, then the members leave their parents,
    // then preDelete runs while party_ still holds them. Only after the last references are
    // dropped can finish report zero objects left.
    if (battle_ && battle_->getParent()) battle_->removeFromParent();
    battle_ = nullptr;
    for (const auto& m : party_)
        if (m->getParent()) m->removeFromParent();
    for (const auto& m : party_) m->preDelete();
    party_.clear();
    EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test";
    audit_.reset();
}

void BattleFlowTest::frame(int frames) {
    testsupport::runFrames(frames);
}

// Call this before the party is built. startBattle keeps a party that already exists, so a
// companion added later would not join it.
void BattleFlowTest::ownCompanion() {
    model::_UserCompanion::add(model::_Companion::findOne(1), 1);
}

// Puts the player at index 0 and the owned companions after it. With fromRow the members take the
// HP and MP stored in the battle row, as when a battle is resumed, instead of those from their
// setup.
void BattleFlowTest::makeParty(bool fromRow) {
    party_.clear();
    model::BattleChara* player = model::BattleChara::create();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->setupUser(model::_User::get()));
    player->appendEquipmentParam();
    party_.emplace_back(player);
    for (const model::_UserCompanion::ptr& row : model::_UserCompanion::getAll()) {
        model::BattleChara* companion = model::BattleChara::create();
        ASSERT_TRUE(companion->setupCompanion(row));
        companion->appendEquipmentParam();
        party_.emplace_back(companion);
    }
    if (fromRow) {
        model::_UserBattle::ptr row = model::_UserBattle::get();
        const int hp[] = {row->user_hp, row->party_hp1, row->party_hp2, row->party_hp3};
        const int mp[] = {row->user_mp, row->party_mp1, row->party_mp2, row->party_mp3};
        // The row has four slots, so the loop stops at 4 even for a larger party. With one
        // companion, index 0 takes user_hp, index 1 takes party_hp1, and the last two slots are
        // unused. This comes after setup and equipment, so the stored values are the last ones
        // written.
        for (std::size_t i = 0; i < party_.size() && i < 4; ++i) {
            party_[i]->setHp(hp[i]);
            party_[i]->setMp(mp[i]);
        }
    }
}

std::vector<model::BattleChara*> BattleFlowTest::partyList() const {
    std::vector<model::BattleChara*> list;
    for (const auto& m : party_) list.push_back(m.get());
    return list;
}

layer::BattleLayer* BattleFlowTest::startBattle(int enemyPartyId) {
    // A party made beforehand, for example with makeParty(true), is kept as it is.
    if (party_.empty()) makeParty();
    // The battle row is written with the party's current HP and MP before the layer exists, so the
    // layer starts with a matching row in the database.
    marrowdin::Transaction::run(model::_UserBattle::getConnection(), [&] {
        model::_UserBattle::ptr row = model::_UserBattle::get();
        row->in_battle = 1;
        row->updateMetaData(1, 1, 3, 5, enemyPartyId, 6);
        row->updateHp(partyList());
        row->updateMp(partyList());
        row.save();
        return true;
    });
    layer::BattleLayer* layer = layer::BattleLayer::create();
    if (!layer) return nullptr;
    battle_ = layer;
    layer->setup(enemyPartyId, partyList());
    layer->setBgSprite(platform::Sprite::create("kivoResources/alchemy/base/adventure_map_1.png"));
    layer->setDungeonAndArea(1, 1);
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    // Centres the layer in the visible area: an origin of (0, 0) and a size of 320 × 480 would
    // give (160, 240).
    layer->setPosition(director.getVisibleOrigin() + platform::Point(visible.width / 2, visible.height / 2));
    scene()->addChild(layer, 200);
    frame(2);
    return layer;
}

// Ends the battle without ending the stage, so a test can start another on the same database rows.
// As party_ is left empty, the next startBattle builds its members anew.
void BattleFlowTest::dropBattle() {
    if (battle_) {
        battle_->removeFromParent();
        battle_ = nullptr;
    }
    for (const auto& m : party_) {
        if (m->getParent()) m->removeFromParent();
        m->preDelete();
    }
    party_.clear();
    frame(2);
}

// Runs two frames after the tap, so callers can check its effects at once. A null node fails the
// test and returns without tapping.
void BattleFlowTest::tap(const platform::Node* node) {
    ASSERT_NE(node, nullptr);
    platform::TestHarness::tap(node);
    frame(2);
}

void BattleFlowTest::tapButton(const std::string& name) {
    platform::ControlButton* button = battle_ ? battle_->getButton(name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    // A disabled button is reported by name here, rather than showing up later as a tap that did
    // nothing.
    ASSERT_TRUE(button->isEnabled()) << name;
    tap(button);
}

// Tests the condition before each frame and once more after the last, so a limit of 2 means at
// most two frames and three checks. A condition that already holds costs no frame, and a limit of
// 0 only checks.
bool BattleFlowTest::runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

// Needs a battle from startBattle, since the condition reads battle_. True means the turn has
// stopped and the game waits for something: the next command, the result, the magic item dialog,
// or nothing more because the layer has left its parent. It does not tell who won, so callers
// check the outcome themselves; false means the frame limit ran out.
bool BattleFlowTest::playTurn() {
    tapButton("battleButton");
    return runUntil([this] {
        return !battle_->isTurnRunning() &&
               (battle_->getButton("battleButton")->isEnabled() || battle_->getResultNode() ||
                battle_->getMagicItemDialog() || !battle_->getParent());
    });
}

}  // namespace battleflow
