#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_MapObject.h"

namespace model {

/// \brief A world-map place released to the player (table "user_map_object").
class _UserMapObject : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserMapObject>, _UserMapObject>, public PlayerRecord {
public:
    int map_object_id = 0;
    int user_id = 0;
    int is_new = 0;
    int is_info = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// The player's row of the map object, or an empty reference.
    static ptr get(int mapObjectId);
    /// Shows the map object to the player, marked new (except the first town, where the game
    /// starts); an empty reference, and nothing written, when the player has its row already.
    static ptr add(const _MapObject::ptr& mapObject);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(map_object_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(is_new)
           & MARROWDIN_NVP(is_info) & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserMapObject>() {
    return "user_map_object";
}
