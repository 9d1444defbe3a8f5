/*
 * Manages which map places the player has and their two display flags, new and info. Rows are made
 * in one place, which refuses a second row for the same map object. Flag changes load the row, set
 * one field and save it at once.
 */
#include "Model/_UserMapObject.h"

#include "Model/_UserArea.h"

namespace model {

namespace {
// The town the game starts in is on the map from the beginning and is never news.
constexpr int kFirstMapObjectId = 1;

// The member pointer picks the flag to write, so both setters share one path. A place without a
// row is left alone, not created.
void setFlag(int mapObjectId, int _UserMapObject::*flag, bool on) {
    _UserMapObject::ptr row = _UserMapObject::get(mapObjectId);
    if (!row) return;
    (*row).*flag = on ? 1 : 0;
    row->updated_at = _UserMapObject::now();
    row.save();
}

}  // namespace

_UserMapObject::ptr _UserMapObject::get(int mapObjectId, bool create) {
    if (create) return getAndCreate(mapObjectId);
    return findOne("map_object_id = %d", mapObjectId);
}

_UserMapObject::ptr _UserMapObject::getAndCreate(int mapObjectId) {
    ptr row = get(mapObjectId);
    if (row) return row;
    return add(_MapObject::findOne(mapObjectId));
}

void _UserMapObject::setNew(int mapObjectId, bool flag) { setFlag(mapObjectId, &_UserMapObject::is_new, flag); }

void _UserMapObject::setInfo(int mapObjectId, bool flag) { setFlag(mapObjectId, &_UserMapObject::is_info, flag); }

// The info flag of a dungeon is 1 while at least one of its areas is in adventure. It is written
// only when it differs, so an unchanged state neither saves the row nor moves updated_at.
void _UserMapObject::checkInfoAndUpdate(const _MapObject::ptr& mapObject) {
    if (!mapObject || !mapObject->isDungeon()) return;
    ptr row = get(mapObject->id);
    if (!row) return;
    bool inAdventure = false;
    for (const _UserArea::ptr& area : _UserArea::getDungeonArea(mapObject->getDungeonId()))
        inAdventure = inAdventure || area->in_adventure != 0;
    if (row->is_info != (inAdventure ? 1 : 0)) setInfo(mapObject->id, inAdventure);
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
