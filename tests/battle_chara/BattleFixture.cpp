/*
 * Gives each battle test a started stage, a fresh player and a repeatable random sequence, over
 * master rows whose numbers the expected values are worked out from. The databases are made once
 * and shared, so set-up empties the player tables and creates the user anew instead of building
 * new files. Fighters are then set up from an enemy row or from that user and handed to the scene.
 * Worn pieces are rows in the player database, so they have to be written before the fighter that
 * should gain their bonuses is made.
 */
#include "BattleFixture.h"

#include <cstdlib>

#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/_Enemy.h"
#include "Model/_User.h"
#include "Model/_UserEquipment.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"

namespace battletest {

namespace {

// Enemies 1-3 hold the fixed stats of the damage cases; 4 has a maximum HP of 0 (damaged data).
// Equipment: 500 a fire sword, 501 a magic rod, 502 a coat weak to fire, 503 a healing potion.
const char* kMasterRows = R"SQL(
INSERT INTO Chara (id, name, city_id, sprite_name, full_name) VALUES
  (1, 'Rina', 1, 'rina', 'Rina'), (2, 'Bram', 1, 'bram', 'Bram');
INSERT INTO Companion (id, chara_id, collect_detail, collect_category, collect_sub_category, collect_num,
                       collect_probability, price) VALUES (1, 2, '', '', '', 0, 0, 0);
INSERT INTO battle_status (id, chara_id, base_hp, base_mp, base_atk, base_def, base_agi, base_matk, base_mdef,
                           base_luck, max_hp, max_mp, max_atk, max_def, max_agi, max_matk, max_mdef, max_luck) VALUES
  (1, 1, 100, 20, 45, 10, 40, 30, 12, 10, 199, 119, 144, 109, 139, 129, 111, 109),
  (2, 2, 120, 10, 50, 20, 30, 10, 10, 10, 219, 109, 149, 119, 129, 109, 109, 109);
INSERT INTO Item (id, name, type, category, sub_category, my_shop_price, sell_time, rare) VALUES
  (500, 'Fire Sword', 'equipment', 'weapon', 'sword', 0, 0, 1),
  (501, 'Magic Rod', 'equipment', 'weapon', 'staff', 0, 0, 1),
  (502, 'Ember Coat', 'equipment', 'weapon', 'armor', 0, 0, 1),
  (503, 'Potion', 'item', 'other', 'potion', 0, 0, 1);
INSERT INTO equipment (id, item_id, category, type, atk_type, effect, target, hp, mp, atk, def, matk, mdef, agi,
                       luck, none, fire, water, wood, wind, light, dark, allow_chara) VALUES
  (1, 500, 'weapon', 'atk', 'normal', '', '', 0, 0, 20, 0, 0, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0, 0, ',1,12,'),
  (2, 501, 'weapon', 'atk', 'magic', '', '', 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, ',2,'),
  (3, 502, 'armor', 'def', 'normal', '', '', 20, 0, 0, 8, 0, 4, 0, 0, 1, 0.5, 1, 1, 1, 1, 1, ',1,2,'),
  (4, 503, 'item', 'heal', 'normal', '', '', 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ',1,2,');
INSERT INTO enemy (id, name, name_strlen, sprite_name, level, exp, hp, mp, atk_type, atk, def, agi, matk, mdef, luck,
                   none_atk, fire_atk, water_atk, wood_atk, wind_atk, light_atk, dark_atk,
                   none_def, fire_def, water_def, wood_def, wind_def, light_def, dark_def, scale) VALUES
  (1, 'Slime', 5, 'slime', 1, 5, 200, 10, 'normal', 100, 30, 40, 0, 20, 10, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 1.0),
  (2, 'Imp', 3, 'imp', 2, 8, 150, 40, 'magic', 5, 40, 40, 40, 6, 10, 0, 1, 0, 0, 0, 0, 0,
   1, 0, 1, 1, 1, 1, 1, 1.0),
  (3, 'Ghost', 5, 'ghost', 3, 9, 100, 0, 'normal', 33, 0, 70, 0, 0, 10, 0.5, 0.5, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 1.0),
  (4, 'Broken', 6, 'broken', 1, 1, 0, 0, 'normal', 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
   1, 1, 1, 1, 1, 1, 1, 1.0);
INSERT INTO skill (id, chara_id, level, name, detail, type, effect, target, hp, mp, atk, def, matk, mdef, agi, luck,
                   use_mp, none, fire, water, wood, wind, light, dark, turn) VALUES
  (1, 1, 1, 'Spark', '', 'damage', 'none', 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0),
  (2, 1, 3, 'Wave', '', 'damage', 'none', 3, 0, 0, 1, 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0),
  (3, 1, 5, 'Cry', '', 'boost', 'none', 0, 0, 0, 1.25, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3),
  (4, 1, 5, 'Weaken', '', 'eboost', 'none', 0, 0, 0, 0, 0.75, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2),
  (5, 2, 1, 'Balm', '', 'heal', 'none', 0, 30, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0),
  (6, 2, 4, 'Revive', '', 'recover', 'none', 0, 50, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0),
  (7, 2, 4, 'Split', '', 'cut', 'none', 0, 20, 50, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0),
  (8, 2, 9, 'Drain', '', 'cut', 'none', 0, 0, 50, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0),
  (9, 2, 9, 'Odd', '', 'damage', 'none', 2, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO system_text (key, text) VALUES
  ('battle.lv.text', 'Lv %d'), ('battle.hp.text', '%d/%d'), ('battle.command.normal', 'Attack'),
  ('battle.damage.text', '-%d'), ('battle.damage.miss', 'Miss'), ('battle.heal.text', '+%d');
)SQL";

// Built on the first call and used by every later test in the process. The object is never
// deleted, so no destructor runs at exit while other static objects are going away.
const testsupport::TestDatabases& folders() {
    static auto* shared = new testsupport::TestDatabases("alchemy-battle", kMasterRows);
    return *shared;
}

}  // namespace

void BattleTest::SetUp() {
    // At the design frame audit_ stays null, so a test that audits must choose another frame
    // before set-up runs.
    if (!(frame_ == testsupport::HeadlessStage::kDesignFrame)) {
        audit_ = std::make_unique<testsupport::UiAudit>(static_cast<int>(frame_.width),
                                                        static_cast<int>(frame_.height));
    }
    stage_.start(
        folders().writable(),
        [] {
            // The test folders go ahead of the search paths before either connection is opened, so
            // that files are looked up there first.
            folders().putAheadOfSearchPaths();
            manager::DataManager::sharedManager()->getMasterDataConnection();
            manager::DataManager::sharedManager()->getGameDataConnection();
        },
        frame_);
    // Rows written by wear() or by an earlier player outlive their test in the shared database;
    // without this, an old sword would still add its attack to the next fighter.
    testsupport::emptyPlayerTables(manager::DataManager::sharedManager()->getGameDataConnection(),
                                   {"user", "user_equipment", "user_companion"});
    // Must follow the emptying, which removes the user row; player() reads the user created here.
    model::_User::checkAndCreate();
    // Seeded last, so that draws made during set-up cannot shift the sequence. From a state of 0
    // the generator steps to 0 × a + 11 = 11, whose top 31 of 48 bits are 0, so the first
    // lrand48() returns 0.
    unsigned short origin[3] = {0, 0, 0};
    seed48(origin);
}

void BattleTest::TearDown() {
    // EXPECT rather than ASSERT, so a leak is reported and the audit is still released below,
    // after the stage it was made before.
    EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test";
    audit_.reset();
}

// Passes null through, so callers can return its result directly. The pointer handed back is not
// an owning one: it is for use while the fighter is in the scene, and a test may end that early
// with removeFromParent().
model::BattleChara* BattleTest::keep(model::BattleChara* chara) {
    if (chara) scene()->addChild(chara);
    return chara;
}

// The master rows hold ids 1 to 4. Each call makes a new fighter, so two calls with id 1 give two
// slimes with separate HP.
model::BattleChara* BattleTest::enemy(int id) {
    model::BattleChara* chara = model::BattleChara::create();
    if (!chara) return nullptr;
    chara->setupEnemy(model::_Enemy::findOne(id));
    return keep(chara);
}

model::BattleChara* BattleTest::player() {
    model::BattleChara* chara = model::BattleChara::create();
    if (!chara) return nullptr;
    // On failure the fighter is dropped before it reaches the scene, and the test sees null.
    if (!chara->setupUser(model::_User::get())) return nullptr;
    // Bonuses are added here, once per fighter, so wear() has to come before player(): with the
    // coat already worn, maximum HP is 100 + 20 = 120.
    chara->appendEquipmentParam();
    return keep(chara);
}

// Quality scales the bonus: 0 gives × 0.75, 50 gives × 1 and 100 gives × 1.25, so the sword's
// attack of 20 counts 25 at quality 100.
void BattleTest::wear(int charaId, int itemId, int quality, const std::string& slot) {
    model::_UserEquipment::add(charaId, itemId, quality, slot);
}

void BattleTest::skipDraws(int n) {
    // The values are thrown away. Skipping one passes the opening 0, which would make any normal
    // attack critical; an n of 0 leaves the sequence where it stands.
    for (int i = 0; i < n; ++i) lrand48();
}

}  // namespace battletest
