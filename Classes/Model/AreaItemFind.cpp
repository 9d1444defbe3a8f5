/*
 * Decides which items a find on the adventure board yields. Each reward row gets a weight from its
 * own probability plus the companions' bonus, and pickRow turns a random number into a row for
 * each draw. Results gather in a map by reward key, so repeated finds merge into one entry before
 * the extra count is added.
 */
#include "Model/AreaItemFind.h"

#include <cstdlib>
#include <map>
#include <string>

#include "Model/_AreaItemReward.h"

namespace model {

namespace {

// The field pointer lets one loop serve both the probability and the count bonus. Only companions
// whose type matches the item contribute.
int companionSum(const _Item::ptr& item, const _UserCompanion::list& companions, int _Companion::*field) {
    if (!item) return 0;
    int sum = 0;
    for (const _UserCompanion::ptr& row : companions) {
        const _Companion::ptr companion = row ? row->getCompanion() : _Companion::ptr();
        if (companion && companion->compareType(*item)) sum += (*companion).*field;
    }
    return sum;
}

}  // namespace

int AreaItemFind::pickRow(const std::vector<int>& weights, int x) {
    // With weights 3, 0, 2, x = 2 picks index 0 and x = 3 picks index 2. An x past the total falls
    // back to the last row.
    int rest = x;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        rest -= weights[i];
        if (rest < 0) return static_cast<int>(i);
    }
    return weights.empty() ? -1 : static_cast<int>(weights.size()) - 1;
}

std::vector<RewardData> AreaItemFind::drawRewardItem(const _AreaStep& step, int areaId, int clearCount,
                                                     const _UserCompanion::list& companions) {
    int n = step.getRewardNum();
    const _AreaItemReward::list rows = _AreaItemReward::get(areaId, step.getRewardType());
    std::map<std::string, std::pair<_AreaItemReward::ptr, RewardData>> found;
    std::vector<int> weights;
    int total = 0;
    for (const _AreaItemReward::ptr& row : rows) {
        // A negative bonus can cancel a row but not push its weight below 0, which would distort
        // the total.
        const int weight = std::max(0, row->probability + companionSum(row->getItem(), companions,
                                                                       &_Companion::collect_probability));
        weights.push_back(weight);
        total += weight;
        if (clearCount == 0 && row->is_first != 0) {
            found.emplace(row->getRewardKey(), std::make_pair(row, row->convertToRewardData()));
            // A guaranteed row uses up one draw: 3 rewards with 2 first rows leave 1 random draw.
            n = std::max(0, n - 1);
        }
    }
    // A total of 0 skips the loop, which also keeps the modulo from dividing by zero.
    for (int i = 0; i < n && total > 0; ++i) {
        const int x = static_cast<int>(lrand48() % total);
        const int picked = pickRow(weights, x);
        if (picked < 0) break;
        const _AreaItemReward::ptr& row = rows[static_cast<std::size_t>(picked)];
        auto it = found.find(row->getRewardKey());
        if (it == found.end()) {
            found.emplace(row->getRewardKey(), std::make_pair(row, row->convertToRewardData()));
        } else {
            it->second.second = row->mergeRewardData(it->second.second);
        }
    }
    std::vector<RewardData> rewards;
    for (auto& [key, entry] : found) {
        RewardData reward = entry.second;
        // The extra count is added once per entry, however often the item was drawn.
        reward.addItemNum(companionSum(entry.first->getItem(), companions, &_Companion::collect_num));
        rewards.push_back(reward);
    }
    return rewards;
}

}  // namespace model
