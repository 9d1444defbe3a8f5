/*
 * Keeps the list of items ever acquired and answers whether an item is new. Recording goes
 * straight to SQL, while lookups keep found rows in a map shared for the whole run.
 */
#include "Model/_UserItemCollection.h"

#include "Mapping/Condition.h"
#include "Model/_User.h"

namespace model {

std::map<int, _UserItemCollection::ptr>& _UserItemCollection::seen() {
    static auto* rows = new std::map<int, ptr>();
    return *rows;
}

void _UserItemCollection::addIgnore(int itemId) {
    _User::ptr user = _User::get();
    const int userId = user ? static_cast<int>(user.get_id()) : -1;
    getConnection().dbExecQuery(
        marrowdin::Condition::format("INSERT OR IGNORE INTO %s (id, user_id, item_id, created_at) values "
                                     "((SELECT MAX(id) FROM %s) + 1, %d, %d, %lld)",
                                     table(), table(), userId, itemId, static_cast<long long>(now())));
}

// Only finds are remembered, so an item still new is queried again on each call and a later
// addIgnore is noticed. A remembered reference that has become empty is replaced or erased.
bool _UserItemCollection::isNew(int itemId) {
    auto& rows = seen();
    auto it = rows.find(itemId);
    // A remembered row that a rollback took away no longer counts.
    if (it != rows.end() && it->second) return false;
    ptr row = findOne("item_id = '%d'", itemId);
    if (row) {
        rows[itemId] = row;
        return false;
    }
    if (it != rows.end()) rows.erase(it);
    return true;
}

}  // namespace model
