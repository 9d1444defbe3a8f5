#pragma once

#include <cstdint>
#include <vector>

#include "Model/_EnemyReward.h"

namespace model {

class BattleChara;

/// \brief What a battle writes to the save when it ends or the party is revived, each in one
/// transaction, so that a restart finds either the whole change or none of it.
class BattleRecord {
public:
    using Fighters = std::vector<BattleChara*>;
    using RowIds = std::vector<std::int64_t>;

    /// Victory: the living members gain `exp` each, every drop is granted on its own, the battle
    /// row is closed with the party's HP, and the battle items used are gone.
    static void saveVictory(const Fighters& party, int exp, const _EnemyReward::list& drops, const RowIds& usedItems);
    /// Escape: the battle row closed with the party's HP; the battle items used are gone.
    static void saveEscape(const Fighters& party, const RowIds& usedItems);
    /// Retiring: the battle row closed, its HP and MP left as they were; the battle items used are gone.
    static void saveRetire(const RowIds& usedItems);
    /// One magic item for the revived party, whose HP and MP the battle row takes; false (nothing
    /// changed) when the player cannot pay.
    static bool saveRevival(const Fighters& party);

private:
    static void closeBattleRow(const Fighters* party);
    static void consumeUseItems(const RowIds& usedItems);
};

}  // namespace model
