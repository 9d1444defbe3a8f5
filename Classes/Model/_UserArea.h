#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Area.h"

namespace model {

/// \brief The player's state of one area: released, cleared, steps taken (table "user_area").
class _UserArea : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserArea>, _UserArea>, public PlayerRecord {
public:
    int area_id = 0;
    int user_id = 0;
    int in_adventure = 0;
    int is_new = 0;
    int clear_count = 0;
    int current_step = 0;
    std::string got_step_info;
    std::string step_info;
    int dungeon_id = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    std::int64_t finished_at = 0;

    /// The player's row of the area, or an empty reference.
    static ptr get(int areaId);
    /// Opens the area to the player, marked new; an empty reference, and nothing written, when
    /// the player knows it already.
    static ptr add(const _Area::ptr& area);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(in_adventure)
           & MARROWDIN_NVP(is_new) & MARROWDIN_NVP(clear_count) & MARROWDIN_NVP(current_step)
           & MARROWDIN_NVP(got_step_info) & MARROWDIN_NVP(step_info) & MARROWDIN_NVP(dungeon_id)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at) & MARROWDIN_NVP(finished_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserArea>() {
    return "user_area";
}
