#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Enemy.h"

namespace model {

/// \brief Up to three enemies that fight together (table "enemy_party").
class _EnemyParty : public BaseMarrowdinModel<marrowdin::bean_ptr<_EnemyParty>, _EnemyParty>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int enemy_id1 = 0;
    int enemy_id2 = 0;
    int enemy_id3 = 0;
    std::string type;

    /// The enemy in place `n` (1 to 3); an empty handle for an empty place or another `n`.
    _Enemy::ptr getEnemy(int n) const;
    int getEnemyCount() const { return 1 + (enemy_id2 != 0 ? 1 : 0) + (enemy_id3 != 0 ? 1 : 0); }
    bool isBoss() const { return type == "boss"; }
    /// Only an ordinary party (empty type) lets the party run.
    bool canEscape() const { return type.empty(); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(enemy_id1) & MARROWDIN_NVP(enemy_id2)
           & MARROWDIN_NVP(enemy_id3) & MARROWDIN_NVP(type);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_EnemyParty>() {
    return "enemy_party";
}
