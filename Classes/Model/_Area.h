#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An area of a dungeon: its power cost, music and board (table "area").
class _Area : public BaseMarrowdinModel<marrowdin::bean_ptr<_Area>, _Area>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int dungeon_id = 0;
    int area_index = 0;
    std::string name;
    std::string detail;
    int power = 0;
    std::string bgm;
    double map_scale = 0.0;

    /// The dungeon's areas, the furthest first, as the area list shows them.
    static list getAll(int dungeonId) {
        return findByOrder("area_index DESC", "dungeon_id = %d", dungeonId);
    }
    /// The area of the dungeon at 1-based position `areaIndex`, or an empty reference.
    static ptr get(int dungeonId, int areaIndex) {
        return findOne("dungeon_id = %d AND area_index = %d", dungeonId, areaIndex);
    }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(dungeon_id) & MARROWDIN_NVP(area_index)
           & MARROWDIN_NVP(name) & MARROWDIN_NVP(detail) & MARROWDIN_NVP(power)
           & MARROWDIN_NVP(bgm) & MARROWDIN_NVP(map_scale);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Area>() {
    return "area";
}
