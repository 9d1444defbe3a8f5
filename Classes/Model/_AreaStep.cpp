/*
 * Decides what a board step holds and what follows from it. drawStep stores a kind through
 * setStep, and the reward getters read it back through getStep, so the draw must come first.
 */
#include "Model/_AreaStep.h"

#include "Util/Random.h"

namespace model {

using util::Random;

_AreaStep::list _AreaStep::get(int areaId) { return findByOrder("step_id, id", "area_id = %d", areaId); }

int _AreaStep::getTotalWeight() const {
    const int total = normal_probability + rare_probability;
    return total < 100 ? 100 : total;
}

int _AreaStep::kindFor(int v) const {
    if (v < normal_probability) return kNormal;
    if (v < normal_probability + rare_probability) return kRare;
    return kEmpty;
}

int _AreaStep::drawStep() {
    // Every step consumes its draw, enemy steps too, so later draws do not depend on step types.
    const float u = Random::drawUnit();
    if (isEnemyStep()) {
        setStep(kEnemy);
        return kEnemy;
    }
    const int total = getTotalWeight();
    // With normal 50 and rare 20 the total is 100: v below 50 is normal, 50 to 69 rare, and 70 to
    // 99 empty.
    const int v = static_cast<int>(u * static_cast<float>(total)) % total;
    const int kind = kindFor(v);
    setStep(kind);
    return kind;
}

std::string _AreaStep::getRewardType() const {
    if (!isStep()) return step_type;
    if (getStep() == kEnemy) return "enemy";
    if (getStep() == kRare) return "rare";
    // An empty step also ends up here, but getRewardNum gives it a count of 0.
    return "normal";
}

int _AreaStep::getRewardNum() const {
    if (getStep() == kNormal) return normal_num;
    if (getStep() == kRare) return rare_num;
    return 0;
}

bool _AreaStep::drawEnemyEncount() const {
    if (!canEncounter()) return false;
    return static_cast<int>(Random::drawUnit() * 100.0f) < enemy_probability;
}

}  // namespace model
