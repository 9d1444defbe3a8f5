/*
 * Finds and inserts rows of worn equipment; add does not look for an existing row of the slot, so
 * callers wanting one row per slot check with get first.
 */
#include "Model/_UserEquipment.h"

namespace model {

_UserEquipment::list _UserEquipment::get(int charaId) {
    return find("chara_id = %d", charaId);
}

_UserEquipment::ptr _UserEquipment::get(int charaId, const std::string& slot) {
    // The slot is text, so it is passed as a bound value, not formatted into the condition.
    return findOneWhere("chara_id = ? AND category = ?", {static_cast<std::int64_t>(charaId), slot});
}

_UserEquipment::ptr _UserEquipment::add(int charaId, int itemId, int quality, const std::string& slot) {
    _UserEquipment row;
    row.user_id = 1;
    row.chara_id = charaId;
    row.item_id = itemId;
    row.quality = quality;
    row.category = slot;
    row.created_at = now();
    row.updated_at = row.created_at;
    return create(row);
}

}  // namespace model
