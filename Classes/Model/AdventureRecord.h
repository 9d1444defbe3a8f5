#pragma once

#include <vector>

#include "Model/RewardData.h"
#include "Model/_UserArea.h"

namespace model {

/// \brief What the adventure board writes. None of these opens a transaction: the board groups
/// them so that a step and what it gives are committed together.
class AdventureRecord {
public:
    /// The party stopped on step `index`: current_step and the taken list; saves the row.
    static void recordStop(_UserArea::ptr& area, int index);
    /// Adds every item reward to the inventory.
    static void grantItems(const std::vector<RewardData>& rewards);
    /// The goal: companions come home, the area counts one more clear, the next area opens.
    static void clearArea(_UserArea::ptr& area, int dungeonId);
    /// The party gives up: companions come home, the area's adventure ends without a clear.
    static void retire(_UserArea::ptr& area);
};

}  // namespace model
