/*
 * Keeps plain pointers to its windows and asks them afresh whether a piece is taken, so no
 * selection is stored here. A window must be removed before it is destroyed, or the next query
 * would use a dead pointer.
 */
#include "UI/ItemSelectGroup.h"

#include <algorithm>

#include "UI/ItemSelectWindowBase.h"

namespace myui {

ItemSelectGroup* ItemSelectGroup::create() {
    auto* group = new ItemSelectGroup();
    group->autorelease();
    return group;
}

void ItemSelectGroup::add(ItemSelectWindowBase* window) {
    if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end())
        windows_.push_back(window);
}

void ItemSelectGroup::remove(ItemSelectWindowBase* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

bool ItemSelectGroup::isTakenByOther(const ItemSelectWindowBase* asking, std::int64_t pieceId) const {
    // Ids of 0 or below are never reported as taken.
    if (pieceId <= 0) return false;
    for (const ItemSelectWindowBase* window : windows_)
        if (window != asking && window->hasSelectedPiece(pieceId)) return true;
    return false;
}

}  // namespace myui
