/*
 * Checks one mission requirement against what the player holds or has done, reading the three
 * values according to the order's type.
 */
#include "Model/_MissionOrder.h"

#include "Model/_UserTutorial.h"

namespace model {

_Item::ptr _MissionOrder::getItem() const { return isItem() ? _Item::findOne(value1) : _Item::ptr(); }

_UserItem::list _MissionOrder::getUserItems() const {
    if (!isItem()) return {};
    return _UserItem::find("item_id = %d AND quality >= %d", value1, value3);
}

int _MissionOrder::haveCount() const { return isItem() ? _UserItem::findHaveCount(value1, value3) : 0; }

bool _MissionOrder::isMet() const {
    // With value2 = 3 and value3 = 50, three pieces of quality 50 or better are enough.
    if (isItem()) return haveCount() >= value2;
    if (isTutorial()) return _UserTutorial::isClear(value1);
    return true;
}

}  // namespace model
