/*
 * Decides where a mission stands by joining its master row with the player's `_UserMission` row,
 * if there is one. Opening depends on time or on earlier missions, acceptance on the player's row,
 * and completion on the orders, which are checked afresh at each call. Granting the rewards makes
 * none of these checks, so the caller must make them first.
 */
#include "Model/_Mission.h"

#include <cstdint>
#include <vector>

#include "Model/_User.h"
#include "Model/_UserMission.h"

namespace model {

_Mission::list _Mission::getAll(int cityId) { return findByOrder("id", "city_id = %d", cityId); }

_MissionOrder::list _Mission::getOrders() const { return _MissionOrder::findByOrder("id", "mission_id = %d", id); }

_MissionReward::list _Mission::getRewards() const {
    return _MissionReward::findByOrder("id", "mission_id = %d", id);
}

bool _Mission::isOpend() const {
    const std::int64_t t = _User::timeSinceBirth();
    if (open_type == "time") {
        // The window includes its start and excludes its end: values 100 and 200 open it for t
        // from 100 to 199. An end of 0 leaves it open for good.
        if (t < open_value1) return false;
        if (open_value2 != 0 && t >= open_value2) return false;
    } else if (open_type == "mission") {
        // Zero marks an unused slot, so values 7, 9 and 0 ask for two cleared missions.
        std::vector<int> prerequisites;
        for (int value : {open_value1, open_value2, open_value3})
            if (value != 0) prerequisites.push_back(value);
        if (_UserMission::countCleared({open_value1, open_value2, open_value3}) <
            static_cast<int>(prerequisites.size()))
            return false;
    }
    if (loop != 0) return true;
    return _UserMission::count("mission_id = %d AND 1 <= clear_count", id) == 0;
}

bool _Mission::canReceive() const {
    _UserMission::ptr row = _UserMission::get(id);
    if (!row) return true;
    if (row->clear_count == 0 && row->received == 0) return true;
    return row->cleared == 1 && row->received_reward == 1 && loop != 0;
}

bool _Mission::isReceived() const { return static_cast<bool>(_UserMission::acceptMission(id)); }

bool _Mission::isCleared() const {
    const _MissionOrder::list orders = getOrders();
    if (orders.empty()) return false;
    for (const _MissionOrder::ptr& order : orders)
        if (!order->isMet()) return false;
    return true;
}

void _Mission::addRewards() const {
    for (const _MissionReward::ptr& reward : getRewards()) reward->add();
}

}  // namespace model
