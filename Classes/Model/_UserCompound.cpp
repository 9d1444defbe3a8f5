/*
 * Counts what the player has made by alchemy, one record per result item, which countup creates or
 * raises and saves at once.
 */
#include "Model/_UserCompound.h"

#include "Model/Saturating.h"
#include "Model/_User.h"

namespace model {

void _UserCompound::countup(int itemId, int n) {
    const std::int64_t time = now();
    ptr record = findOne("item_id = '%d'", itemId);
    if (record) {
        record->count = Saturating::add(record->count, n);
        record->updated_at = time;
        record.save();
        return;
    }
    _User::ptr user = _User::get();
    _UserCompound made;
    // Without a player record the row is still written, with -1 as its user.
    made.user_id = user ? static_cast<int>(user.get_id()) : -1;
    made.item_id = itemId;
    made.count = n;
    made.created_at = time;
    made.updated_at = time;
    create(made);
}

bool _UserCompound::isNew(int itemId) {
    ptr record = findOne("item_id = '%d'", itemId);
    // A record whose count is 0 still counts as never made.
    return !record || record->count == 0;
}

std::map<int, _UserCompound::ptr> _UserCompound::getAllMap() {
    std::map<int, ptr> made;
    // emplace keeps the first record if an item id occurs twice.
    for (ptr& record : find("0 < id")) made.emplace(record->item_id, std::move(record));
    return made;
}

}  // namespace model
