#include "Model/_UserBattle.h"

#include "Model/BattleChara.h"
#include "Model/_User.h"

namespace model {

_UserBattle::ptr _UserBattle::get() {
    if (ptr row = findOne()) return row;
    _UserBattle created;
    _User::ptr user = _User::get();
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

int valueOf(const std::vector<BattleChara*>& party, std::size_t i, bool hp) {
    if (i >= party.size() || !party[i]) return 0;
    return hp ? party[i]->getHp() : party[i]->getMp();
}

}  // namespace

void _UserBattle::updateHp(const std::vector<BattleChara*>& party) {
    user_hp = valueOf(party, 0, true);
    party_hp1 = valueOf(party, 1, true);
    party_hp2 = valueOf(party, 2, true);
    party_hp3 = valueOf(party, 3, true);
    updated_at = now();
}

void _UserBattle::updateMp(const std::vector<BattleChara*>& party) {
    user_mp = valueOf(party, 0, false);
    party_mp1 = valueOf(party, 1, false);
    party_mp2 = valueOf(party, 2, false);
    party_mp3 = valueOf(party, 3, false);
    updated_at = now();
}

}  // namespace model
