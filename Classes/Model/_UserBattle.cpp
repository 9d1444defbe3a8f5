/*
 * Keeps the one row that describes the current adventure and battle, so hit points and magic
 * points can be stored between battles. get finds or creates the row, updateHp and updateMp copy
 * values from the party into numbered columns, and getHp and getMp read them back by the same
 * index. hpField and mpField hold that mapping for both directions.
 */
#include "Model/_UserBattle.h"

#include "Model/BattleChara.h"
#include "Model/_User.h"

namespace model {

_UserBattle::ptr _UserBattle::get() {
    ptr row = findOne();
    if (row) return row;
    _UserBattle created;
    const _User::ptr user = _User::get();
    created.user_id = user ? static_cast<int>(user.get_id()) : 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    return create(created);
}

void _UserBattle::updateMetaData(int dungeonId, int areaId, int stepIndex, int enemyGroupId, int enemyPartyId,
                                 int nextStep) {
    dungeon_id = dungeonId;
    area_id = areaId;
    step_index = stepIndex;
    enemy_group_id = enemyGroupId;
    enemy_party_id = enemyPartyId;
    next_step = nextStep;
    updated_at = now();
}

namespace {

// Maps party index 0 to 3 to its column; any other index gives null, which getHp turns into 0.
int* hpField(_UserBattle& row, int i) {
    switch (i) {
        case 0: return &row.user_hp;
        case 1: return &row.party_hp1;
        case 2: return &row.party_hp2;
        case 3: return &row.party_hp3;
        default: return nullptr;
    }
}

int* mpField(_UserBattle& row, int i) {
    switch (i) {
        case 0: return &row.user_mp;
        case 1: return &row.party_mp1;
        case 2: return &row.party_mp2;
        case 3: return &row.party_mp3;
        default: return nullptr;
    }
}

}  // namespace

void _UserBattle::updateHp(const std::vector<BattleChara*>& party) {
    // The bound must match the indexes hpField knows, since its result is dereferenced unchecked.
    // A party of two writes 0 to the last two columns.
    for (int i = 0; i < 4; ++i) {
        BattleChara* member = static_cast<std::size_t>(i) < party.size() ? party[static_cast<std::size_t>(i)] : nullptr;
        *hpField(*this, i) = member ? member->getHp() : 0;
    }
    updated_at = now();
}

void _UserBattle::updateMp(const std::vector<BattleChara*>& party) {
    for (int i = 0; i < 4; ++i) {
        BattleChara* member = static_cast<std::size_t>(i) < party.size() ? party[static_cast<std::size_t>(i)] : nullptr;
        *mpField(*this, i) = member ? member->getMp() : 0;
    }
    updated_at = now();
}

int _UserBattle::getHp(int i) const {
    // The cast lets const readers share the mapping; the field is only read through it.
    const int* field = hpField(const_cast<_UserBattle&>(*this), i);
    return field ? *field : 0;
}

int _UserBattle::getMp(int i) const {
    const int* field = mpField(const_cast<_UserBattle&>(*this), i);
    return field ? *field : 0;
}

// Hit points and magic points stay in the row, but with both ids at 0 isOf no longer matches them
// to a real area.
void _UserBattle::resetForAdventure() {
    area_id = 0;
    dungeon_id = 0;
    in_battle = 0;
    enemy_group_id = 0;
    updated_at = now();
}

// Unlike resetForAdventure, keeps the area and dungeon, so isOf still accepts the stored values.
void _UserBattle::clearBattle() {
    in_battle = 0;
    enemy_group_id = 0;
    updated_at = now();
}

}  // namespace model
