/*
 * Creates number pad keys autoreleased, so a caller must attach or retain them.
 */
#include "UI/NumPadItem.h"

namespace myui {

NumPadItem* NumPadItem::create() {
    auto* item = new NumPadItem();
    item->autorelease();
    return item;
}

}  // namespace myui
