#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/RewardData.h"

namespace model {

/// \brief One reward of a mission (table "mission_reward").
class _MissionReward : public BaseMarrowdinModel<marrowdin::bean_ptr<_MissionReward>, _MissionReward>, public MasterRecord, public RewardData {
public:
    int id = 0;
    int mission_id = 0;

    /// The grant of the reward kind; the pay history names where a magic item came from.
    void add() const { grant(PayHistory::MissionReward); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(mission_id) & MARROWDIN_NVP(type)
           & MARROWDIN_NVP(value1) & MARROWDIN_NVP(value2) & MARROWDIN_NVP(value3);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_MissionReward>() {
    return "mission_reward";
}
