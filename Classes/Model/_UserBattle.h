#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

class BattleChara;

/// \brief The adventure and battle in progress (table "user_battle").
class _UserBattle : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserBattle>, _UserBattle>, public PlayerRecord {
public:
    int area_id = 0;
    int user_id = 0;
    int dungeon_id = 0;
    int next_step = 0;
    int step_index = 0;
    int in_battle = 0;
    int enemy_group_id = 0;
    int enemy_party_id = 0;
    int user_hp = 0;
    int party_hp1 = 0;
    int party_hp2 = 0;
    int party_hp3 = 0;
    int user_mp = 0;
    int party_mp1 = 0;
    int party_mp2 = 0;
    int party_mp3 = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// The player's battle row, made on first use (user_id = the player's row id, the rest 0).
    static ptr get();

    // None of these save; callers save inside their transaction.
    void updateMetaData(int dungeonId, int areaId, int stepIndex, int enemyGroupId, int enemyPartyId, int nextStep);
    /// HP of party members 1 to 4 (player first); a missing member gives 0.
    void updateHp(const std::vector<BattleChara*>& party);
    void updateMp(const std::vector<BattleChara*>& party);
    /// The HP / MP stored for party member `i` (0 = the player).
    int getHp(int i) const;
    int getMp(int i) const;
    /// Whether the stored battle and HP belong to the adventure in this dungeon and area.
    bool isOf(int dungeonId, int areaId) const { return area_id == areaId && dungeon_id == dungeonId; }
    /// A battle is pending in this area.
    bool isInBattle(int areaId) const { return in_battle != 0 && area_id == areaId; }
    /// Forgets whose adventure the row describes (a new adventure sets out).
    void resetForAdventure();
    /// Ends the pending battle mark.
    void clearBattle();

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(dungeon_id)
           & MARROWDIN_NVP(next_step) & MARROWDIN_NVP(step_index) & MARROWDIN_NVP(in_battle)
           & MARROWDIN_NVP(enemy_group_id) & MARROWDIN_NVP(enemy_party_id) & MARROWDIN_NVP(user_hp)
           & MARROWDIN_NVP(party_hp1) & MARROWDIN_NVP(party_hp2) & MARROWDIN_NVP(party_hp3)
           & MARROWDIN_NVP(user_mp) & MARROWDIN_NVP(party_mp1) & MARROWDIN_NVP(party_mp2)
           & MARROWDIN_NVP(party_mp3) & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserBattle>() {
    return "user_battle";
}
