#include "Model/_UserCompanion.h"

#include "Model/_Level.h"

namespace model {

_UserCompanion::ptr _UserCompanion::get(int companionId) {
    return findOne("companion_id = %d", companionId);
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
