#pragma once

#include <string>
#include <vector>

#include "Model/RewardData.h"
#include "Model/_EnemyReward.h"

namespace model {

class BattleChara;

/// \brief The battle's chance and share rules, apart from the screen that plays them.
class BattleRules {
public:
    using Fighters = std::vector<BattleChara*>;

    /// A pick among `n` candidates from one draw u: ceil(u × n) − 1, kept inside 0 … n − 1 (u = 0
    /// would give −1, u = 1.0 would give n).
    static int pickIndex(float u, int n);
    /// One draw and a pick among `n`.
    static int drawIndex(int n);

    /// Whether the party gets away: sure when 9 × its average agility reaches 10 × the enemies';
    /// otherwise one draw decides. Averages are integer, over the dead too.
    static bool drawEscape(const Fighters& enemies, const Fighters& party);
    static int averageAgility(const Fighters& fighters);

    /// Experience each living member gets: the enemies' total shared by the living, rounded up.
    static int expPerMember(const Fighters& enemies, const Fighters& party);

    /// One draw: the drop falls when ceil(u × 100) ≤ probability, so a probability of p drops
    /// p % of the time (100 always, 1 now and then).
    static bool drawDrop(int probability);
    /// Every receivable reward of every enemy, in party order and table order, that its draw lets
    /// fall.
    static _EnemyReward::list drawRewards(const Fighters& enemies);
    /// What the reward window lists: equal rewards (same "value1_value3") once, item counts added,
    /// in ascending byte order of that key.
    static std::vector<RewardData> mergeForDisplay(const _EnemyReward::list& drops);

    /// The attack sound of an attacker of `atkType`, from one draw.
    static std::string drawAttackSound(const std::string& atkType);
};

}  // namespace model
