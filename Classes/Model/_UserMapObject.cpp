#include "Model/_UserMapObject.h"

namespace model {

namespace {
// The town the game starts in is on the map from the beginning and is never news.
constexpr int kFirstMapObjectId = 1;
}  // namespace

_UserMapObject::ptr _UserMapObject::get(int mapObjectId) {
    return findOne("map_object_id = %d", mapObjectId);
}

_UserMapObject::ptr _UserMapObject::add(const _MapObject::ptr& mapObject) {
    if (!mapObject || get(mapObject->id)) return ptr();
    _UserMapObject created;
    created.map_object_id = mapObject->id;
    created.user_id = 1;
    created.is_new = mapObject->id == kFirstMapObjectId ? 0 : 1;
    created.is_info = 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    return create(created);
}

}  // namespace model
