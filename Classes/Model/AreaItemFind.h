#pragma once

#include <vector>

#include "Model/RewardData.h"
#include "Model/_AreaStep.h"
#include "Model/_UserCompanion.h"

namespace model {

/// \brief The items one find on the adventure board gives: the area's reward rows of the step's
/// type, weighted with the companions' collecting bonuses.
class AreaItemFind {
public:
    /// Draws the find of `step` in area `areaId`; `clearCount` 0 grants every "first" row at once.
    /// The list is ordered by "id_quality" key, each entry with the companions' extra count.
    static std::vector<RewardData> drawRewardItem(const _AreaStep& step, int areaId, int clearCount,
                                                  const _UserCompanion::list& companions);
    /// The weighted pick among `weights` for x in 0 … total − 1: the first row after whose
    /// subtraction x drops below 0, so a row of weight 0 is never picked.
    static int pickRow(const std::vector<int>& weights, int x);
};

}  // namespace model
