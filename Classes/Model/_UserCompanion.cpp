#include "Model/_UserCompanion.h"

#include <algorithm>

#include "Model/_Level.h"

namespace model {

_UserCompanion::ptr _UserCompanion::get(int companionId, bool create) {
    ptr row = findOne("companion_id = %d", companionId);
    if (row || !create) return row;
    return add(_Companion::findOne(companionId), 1);
}

_UserCompanion::list _UserCompanion::getAll() { return findByOrder("companion_id", "companion_id > %d", 0); }

void _UserCompanion::gotoAdventure(int dungeonId, int areaId) {
    in_adventure = 1;
    dungeon_id = dungeonId;
    area_id = areaId;
    updated_at = now();
}

void _UserCompanion::clearAdventure() {
    in_adventure = 0;
    dungeon_id = 0;
    area_id = 0;
    updated_at = now();
}

void _UserCompanion::addExp(int n) {
    // Summed wide so a large grant cannot wrap before the cap applies.
    const long long total = static_cast<long long>(exp) + n;
    exp = static_cast<int>(std::min<long long>(std::max<long long>(total, 0), kMaxExp));
    if (_Level::ptr row = _Level::findCurrentLevel(exp)) level = row->level;
}

_UserCompanion::ptr _UserCompanion::add(const _Companion::ptr& companion, int level) {
    if (!companion || get(companion->id)) return ptr();
    // A companion joins with the experience its level starts at, so its next level-up is due
    // after the level's own span.
    _Level::ptr row = _Level::findOne("level = %d", level);
    _UserCompanion created;
    created.companion_id = companion->id;
    created.user_id = 1;
    created.level = level;
    created.exp = row ? row->total_exp : 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    return create(created);
}

}  // namespace model
