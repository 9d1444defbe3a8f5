/*
 * Looks up, creates and restarts the player's mission rows. A row's state lies in its flags:
 * received and not cleared means in progress, while clear_count is the lasting record of
 * completions.
 */
#include "Model/_UserMission.h"

#include <algorithm>

#include "Util/Util.h"


namespace model {

namespace {

// In 64 bits: the record keeps times past 2038.
std::int64_t nowSeconds() { return static_cast<std::int64_t>(util::Util::getUnixtime()); }

}  // namespace

_UserMission::ptr _UserMission::get(int missionId) { return findOne("mission_id = %d", missionId); }

// A lookup only: it changes nothing and accepts no mission.
_UserMission::ptr _UserMission::acceptMission(int missionId) {
    return findOne("mission_id = %d AND cleared = 0 AND received != 0", missionId);
}

_UserMission::ptr _UserMission::add(int missionId, int received, int showMessageBefore) {
    _UserMission row;
    row.user_id = 1;
    row.mission_id = missionId;
    row.received = received;
    row.show_message_before = showMessageBefore;
    row.created_at = nowSeconds();
    row.updated_at = row.created_at;
    row.expire_at = row.created_at;
    return create(row);
}

// The query has three fixed places, so at most three ids are used and shorter lists are padded
// with 0: 7 and 9 become IN (7, 9, 0).
int _UserMission::countCleared(const std::vector<int>& missionIds) {
    int ids[3] = {0, 0, 0};
    std::copy_n(missionIds.begin(), std::min<std::size_t>(3, missionIds.size()), ids);
    return count("mission_id IN (%d, %d, %d) AND 1 <= clear_count", ids[0], ids[1], ids[2]);
}

std::int64_t _UserMission::now() { return nowSeconds(); }

// clear_count stays as it is, so countCleared still counts a mission taken again.
void _UserMission::receiveNew() {
    received = 1;
    cleared = 0;
    received_reward = 0;
    updated_at = nowSeconds();
}

}  // namespace model
