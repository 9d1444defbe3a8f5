#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_CityObject.h"

namespace model {

/// \brief A city thing or person released to the player (table "user_city_object").
class _UserCityObject : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserCityObject>, _UserCityObject>, public PlayerRecord {
public:
    int city_object_id = 0;
    int user_id = 0;
    int is_new = 0;
    int is_info = 0;
    int is_close = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// The player's row of the city object, or an empty reference.
    static ptr get(int cityObjectId);
    /// Shows the city object to the player, marked new; an empty reference, and nothing written,
    /// when the player has its row already.
    static ptr add(const _CityObject::ptr& cityObject);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(city_object_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(is_new)
           & MARROWDIN_NVP(is_info) & MARROWDIN_NVP(is_close) & MARROWDIN_NVP(created_at)
           & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserCityObject>() {
    return "user_city_object";
}
