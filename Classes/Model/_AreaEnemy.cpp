/*
 * Picks an enemy party from a group by weight. getGroup supplies rows in id order, weightSum adds
 * their positive weights, and both canDraw and drawEnemy rely on that sum.
 */
#include "Model/_AreaEnemy.h"

#include "Util/Random.h"

namespace model {

_AreaEnemy::list _AreaEnemy::getGroup(int enemyGroupId) {
    return findByOrder("id", "enemy_group_id = %d", enemyGroupId);
}

namespace {

int weightSum(const _AreaEnemy::list& rows) {
    int sum = 0;
    for (const _AreaEnemy::ptr& row : rows)
        if (row->probability > 0) sum += row->probability;
    return sum;
}

}  // namespace

bool _AreaEnemy::canDraw(int enemyGroupId) { return enemyGroupId != 0 && weightSum(getGroup(enemyGroupId)) > 0; }

_AreaEnemy::ptr _AreaEnemy::drawEnemy(int enemyGroupId) {
    const list rows = getGroup(enemyGroupId);
    const int sum = weightSum(rows);
    // No modulo by zero: a group without weight has no party to fight.
    if (sum <= 0) return ptr();
    // With weights 30, 0 and 70 the sum is 100: v from 0 to 29 picks the first row, 30 to 99 the
    // third.
    const int v = static_cast<int>(util::Random::drawUnit() * static_cast<float>(sum)) % sum;
    int running = 0;
    for (const ptr& row : rows) {
        if (row->probability <= 0) continue;
        running += row->probability;
        if (running > v) return row;
    }
    return rows.back();
}

}  // namespace model
