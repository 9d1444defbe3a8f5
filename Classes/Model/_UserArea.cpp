#include "Model/_UserArea.h"

namespace model {

_UserArea::ptr _UserArea::get(int areaId) { return findOne("area_id = %d", areaId); }

_UserArea::ptr _UserArea::add(const _Area::ptr& area) {
    if (!area || get(area->id)) return ptr();
    _UserArea created;
    created.area_id = area->id;
    created.user_id = 1;
    created.dungeon_id = area->dungeon_id;
    created.in_adventure = 0;
    created.is_new = 1;
    created.clear_count = 0;
    created.current_step = 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    created.finished_at = created.created_at;
    return create(created);
}

}  // namespace model
