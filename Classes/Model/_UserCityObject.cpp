/*
 * Finds the player's row for a city object and inserts it when absent; add gives an empty
 * reference for a null object or one that already has a row.
 */
#include "Model/_UserCityObject.h"

namespace model {

_UserCityObject::ptr _UserCityObject::get(int cityObjectId) {
    return findOne("city_object_id = %d", cityObjectId);
}

_UserCityObject::ptr _UserCityObject::add(const _CityObject::ptr& cityObject) {
    if (!cityObject || get(cityObject->id)) return ptr();
    _UserCityObject created;
    created.city_object_id = cityObject->id;
    created.user_id = 1;
    created.is_new = 1;
    created.is_info = 0;
    created.is_close = 0;
    created.created_at = now();
    created.updated_at = created.created_at;
    return create(created);
}

}  // namespace model
