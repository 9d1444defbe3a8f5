/*
 * Answers and records whether a tutorial is cleared, going through a map of rows already found so
 * that repeated questions need no query.
 */
#include "Model/_UserTutorial.h"

#include "Model/_User.h"

namespace model {

std::map<int, _UserTutorial::ptr>& _UserTutorial::found() {
    // The map is created on first use and never deleted, so no destructor order at program end can
    // matter.
    static auto* rows = new std::map<int, ptr>();
    return *rows;
}

namespace {

_UserTutorial::ptr lookUp(std::map<int, _UserTutorial::ptr>& rows, int n) {
    auto it = rows.find(n);
    // A remembered row that a rollback took away is looked up again.
    if (it != rows.end() && it->second) return it->second;
    _UserTutorial::ptr row = _UserTutorial::findOne("tutorial_id = %d", n);
    if (row) {
        rows[n] = row;
    } else if (it != rows.end()) {
        // The remembered handle is empty and the table has no row either, so the entry goes.
        rows.erase(it);
    }
    return row;
}

}  // namespace

bool _UserTutorial::isClear(int n) {
    ptr row = lookUp(found(), n);
    return row && row->cleared != 0;
}

void _UserTutorial::clear(int n) {
    ptr row = lookUp(found(), n);
    const std::int64_t time = now();
    if (row) {
        // A second clear writes nothing and leaves updated_at at the first time.
        if (row->cleared != 0) return;
        row->cleared = 1;
        row->updated_at = time;
        row.save();
        return;
    }
    _UserTutorial created;
    _User::ptr user = _User::get();
    created.user_id = user ? static_cast<int>(user.get_id()) : 0;
    created.tutorial_id = n;
    created.cleared = 1;
    created.created_at = time;
    created.updated_at = time;
    found()[n] = create(created);
}

}  // namespace model
