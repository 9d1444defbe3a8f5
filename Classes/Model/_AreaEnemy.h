#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An enemy party that may appear in an enemy group (table "area_enemy").
class _AreaEnemy : public BaseMarrowdinModel<marrowdin::bean_ptr<_AreaEnemy>, _AreaEnemy>, public MasterRecord {
public:
    int id = 0;
    int enemy_group_id = 0;
    int enemy_party_id = 0;
    int probability = 0;

    /// The weighted pick of one party row of `enemyGroupId`; an empty reference, with no draw, when
    /// the group has no rows or its weights sum to 0 (then there is no battle).
    static ptr drawEnemy(int enemyGroupId);
    /// The group's rows in table order.
    static list getGroup(int enemyGroupId);
    /// Whether the group has a party to pick.
    static bool canDraw(int enemyGroupId);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(enemy_group_id) & MARROWDIN_NVP(enemy_party_id)
           & MARROWDIN_NVP(probability);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_AreaEnemy>() {
    return "area_enemy";
}
