/*
 * Maps a recipe's type letter to this record's quality factor, and lists the additives the player
 * holds by collecting additive item ids, narrowing them to owned pieces and querying the matching
 * records.
 */
#include "Model/_CompoundItem.h"

#include <set>

#include "Model/_UserItem.h"

namespace model {

double _CompoundItem::getTypeValue(const std::string& letter) const {
    if (letter == "a") return a;
    if (letter == "b") return b;
    if (letter == "c") return c;
    if (letter == "d") return d;
    if (letter == "e") return e;
    if (letter == "f") return f;
    if (letter == "g") return g;
    if (letter == "h") return h;
    return 1.0;
}

_Item::ptr _CompoundItem::getItem() const {
    return _Item::findOne(id);
}

_CompoundItem::list _CompoundItem::findHave() {
    std::vector<int> additiveIds;
    for (const auto& item : _Item::find("type='%s'", "compound_item")) additiveIds.push_back(item->id);
    // The set drops repeats and sorts, so pieces of items 7, 7 and 3 yield "3,7".
    std::set<int> held;
    for (const auto& piece : _UserItem::findHaveItems(additiveIds)) held.insert(piece->item_id);
    std::string joined;
    for (const int itemId : held) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(itemId);
    }
    return findByOrder("id", "id in (%s)", joined.c_str());
}

}  // namespace model
