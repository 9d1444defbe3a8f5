#pragma once

namespace model {

/// Kinds of magic-item change, as the pay history and the server report carry them.
enum class PayHistory : int {
    ShopVisitorCall = 2,
    PowerRefill = 3,
    BattleRecovery = 4,
    MissionReward = 6,
    EnemyReward = 7,
};

}  // namespace model
