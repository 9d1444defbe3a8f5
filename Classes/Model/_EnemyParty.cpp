/*
 * Turns a one-based place into an enemy, checking the range before indexing the array.
 */
#include "Model/_EnemyParty.h"

namespace model {

_Enemy::ptr _EnemyParty::getEnemy(int n) const {
    const int ids[3] = {enemy_id1, enemy_id2, enemy_id3};
    if (n < 1 || n > 3 || ids[n - 1] == 0) return _Enemy::ptr();
    return _Enemy::findOne(ids[n - 1]);
}

}  // namespace model
