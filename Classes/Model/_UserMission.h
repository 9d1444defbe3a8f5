#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief The player's progress on one mission (table "user_mission").
class _UserMission : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserMission>, _UserMission>, public PlayerRecord {
public:
    int user_id = 0;
    int mission_id = 0;
    int received = 0;
    int cleared = 0;
    int show_message_before = 0;
    int show_message_after = 0;
    int received_reward = 0;
    int clear_count = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::int64_t expire_at = 0;

    /// The player's row of a mission, or an empty reference.
    static ptr get(int missionId);
    /// The row while the mission is accepted and not yet delivered, else an empty reference.
    static ptr acceptMission(int missionId);
    /// A new row with every flag 0 but those given; the caller holds the transaction.
    static ptr add(int missionId, int received, int showMessageBefore);
    /// How many of `missionIds` the player has cleared at least once.
    static int countCleared(const std::vector<int>& missionIds);
    /// The time stamp the rows are written with, in 64 bits.
    static std::int64_t now();
    /// Accepts the mission again (a loop mission's next round); saves.
    void receiveNew();

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(mission_id) & MARROWDIN_NVP(received)
           & MARROWDIN_NVP(cleared) & MARROWDIN_NVP(show_message_before) & MARROWDIN_NVP(show_message_after)
           & MARROWDIN_NVP(received_reward) & MARROWDIN_NVP(clear_count) & MARROWDIN_NVP(created_at)
           & MARROWDIN_NVP(updated_at) & MARROWDIN_NVP(expire_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserMission>() {
    return "user_mission";
}
