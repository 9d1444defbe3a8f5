/*
 * Looks up shop level rows by number or by the player's totals.
 */
#include "Model/_ShopLevel.h"

namespace model {

_ShopLevel::ptr _ShopLevel::get(int level) { return findOne("level = %d", level); }

_ShopLevel::ptr _ShopLevel::findCurrentLevel(int totalNum, int totalVisitor) {
    // Both totals must suffice; descending order puts the highest such level first.
    list rows = findByOrder("level desc limit 1", "sell_num <= %d AND visitor_num <= %d", totalNum, totalVisitor);
    return rows.empty() ? ptr() : rows.front();
}

}  // namespace model
