#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/RewardData.h"
#include "Model/_Item.h"

namespace model {

/// \brief An item an area step may give (table "area_item_reward").
class _AreaItemReward : public BaseMarrowdinModel<marrowdin::bean_ptr<_AreaItemReward>, _AreaItemReward>, public MasterRecord {
public:
    int id = 0;
    int area_id = 0;
    int item_id = 0;
    std::string type;
    int num = 0;
    int quality = 0;
    int probability = 0;
    int is_first = 0;

    /// The area's rows of `type` ("normal", "rare", "goal"), in table order.
    static list get(int areaId, const std::string& type);
    _Item::ptr getItem() const { return _Item::findOne(item_id); }
    /// An "item" reward: item id, count `num`, quality.
    RewardData convertToRewardData() const { return RewardData(RewardData::kItem, item_id, num, quality); }
    /// `reward` with this row's `num` added to its count.
    RewardData mergeRewardData(RewardData reward) const {
        reward.addItemNum(num);
        return reward;
    }
    /// The key finds are merged and ordered by: "%d_%d" of id and quality.
    std::string getRewardKey() const { return std::to_string(id) + "_" + std::to_string(quality); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(item_id)
           & MARROWDIN_NVP(type) & MARROWDIN_NVP(num) & MARROWDIN_NVP(quality)
           & MARROWDIN_NVP(probability) & MARROWDIN_NVP(is_first);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_AreaItemReward>() {
    return "area_item_reward";
}
