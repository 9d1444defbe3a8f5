#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief The base and maximum battle stats of a character (table "battle_status"): the value at
/// level 1 and at level 100, with the levels between on a straight line.
class _BattleStatus : public BaseMarrowdinModel<marrowdin::bean_ptr<_BattleStatus>, _BattleStatus>, public MasterRecord {
public:
    int id = 0;
    int chara_id = 0;
    int base_hp = 0;
    int base_mp = 0;
    int base_atk = 0;
    int base_def = 0;
    int base_agi = 0;
    int base_matk = 0;
    int base_mdef = 0;
    int base_luck = 0;
    int max_hp = 0;
    int max_mp = 0;
    int max_atk = 0;
    int max_def = 0;
    int max_agi = 0;
    int max_matk = 0;
    int max_mdef = 0;
    int max_luck = 0;

    /// The character's growth row, or an empty handle (a game-data error for a party member).
    static ptr get(int charaId);
    /// (float)base + (float)(max − base) × (((float)level − 1) / 99) in single precision, to the
    /// nearest integer with halves away from zero: the base at level 1, the max at level 100.
    static int calc(int max, int base, int level);

    int getHp(int level) const { return calc(max_hp, base_hp, level); }
    int getMp(int level) const { return calc(max_mp, base_mp, level); }
    int getAtk(int level) const { return calc(max_atk, base_atk, level); }
    int getDef(int level) const { return calc(max_def, base_def, level); }
    int getMAtk(int level) const { return calc(max_matk, base_matk, level); }
    int getMDef(int level) const { return calc(max_mdef, base_mdef, level); }
    int getAgi(int level) const { return calc(max_agi, base_agi, level); }
    int getLuck(int level) const { return calc(max_luck, base_luck, level); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(chara_id) & MARROWDIN_NVP(base_hp)
           & MARROWDIN_NVP(base_mp) & MARROWDIN_NVP(base_atk) & MARROWDIN_NVP(base_def)
           & MARROWDIN_NVP(base_agi) & MARROWDIN_NVP(base_matk) & MARROWDIN_NVP(base_mdef)
           & MARROWDIN_NVP(base_luck) & MARROWDIN_NVP(max_hp) & MARROWDIN_NVP(max_mp)
           & MARROWDIN_NVP(max_atk) & MARROWDIN_NVP(max_def) & MARROWDIN_NVP(max_agi)
           & MARROWDIN_NVP(max_matk) & MARROWDIN_NVP(max_mdef) & MARROWDIN_NVP(max_luck);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_BattleStatus>() {
    return "battle_status";
}
