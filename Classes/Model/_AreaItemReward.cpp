#include "Model/_AreaItemReward.h"

namespace model {

_AreaItemReward::list _AreaItemReward::get(int areaId, const std::string& type) {
    // The type comes from the master data's step types; it is bound all the same.
    return findWhere("area_id = ? AND type = ?", {marrowdin::SqlValue(static_cast<std::int64_t>(areaId)), marrowdin::SqlValue(type)}, "id");
}

}  // namespace model
