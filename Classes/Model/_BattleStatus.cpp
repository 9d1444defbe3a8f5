#include "Model/_BattleStatus.h"

#include <cmath>

namespace model {

_BattleStatus::ptr _BattleStatus::get(int charaId) {
    return findOne("chara_id = %d", charaId);
}

int _BattleStatus::calc(int max, int base, int level) {
    const float value = static_cast<float>(base) +
                        static_cast<float>(max - base) * ((static_cast<float>(level) - 1.0f) / 99.0f);
    // lroundf rounds halves away from zero, as the growth table was tuned with.
    return static_cast<int>(std::lroundf(value));
}

}  // namespace model
