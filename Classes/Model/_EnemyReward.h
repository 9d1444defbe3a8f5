#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/RewardData.h"

namespace model {

/// \brief A reward an enemy may drop (table "enemy_reward").
class _EnemyReward : public BaseMarrowdinModel<marrowdin::bean_ptr<_EnemyReward>, _EnemyReward>, public MasterRecord, public RewardData {
public:
    int id = 0;
    int enemy_id = 0;
    int probability = 0;

    /// The grant of the reward kind; the pay history names where a magic item came from.
    void add() const { grant(PayHistory::EnemyReward); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(enemy_id) & MARROWDIN_NVP(probability)
           & MARROWDIN_NVP(type) & MARROWDIN_NVP(value1) & MARROWDIN_NVP(value2)
           & MARROWDIN_NVP(value3);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_EnemyReward>() {
    return "enemy_reward";
}
