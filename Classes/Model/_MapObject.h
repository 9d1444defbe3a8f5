#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_City.h"
#include "Model/_Dungeon.h"

namespace model {

/// \brief A place on the world map (table "map_object").
class _MapObject : public BaseMarrowdinModel<marrowdin::bean_ptr<_MapObject>, _MapObject>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    double x = 0.0;
    double y = 0.0;
    std::string type;
    int value = 0;
    int lock = 0;
    double name_offset = 0.0;

    bool isCity() const { return type == "city"; }
    bool isDungeon() const { return type == "dungeon"; }
    int getCityId() const { return value; }
    int getDungeonId() const { return value; }
    const std::string& getTitleName() const { return name; }
    /// The world-map icon ("_H" before ".png" is its highlight).
    std::string getSpriteName() const { return "kivoResources/alchemy/map/" + std::to_string(id) + ".png"; }
    /// The dungeon this object leads to; empty for a city.
    _Dungeon::ptr getDungeon() const { return isDungeon() ? _Dungeon::findOne(value) : _Dungeon::ptr(); }
    /// The city this object leads to; empty for a dungeon.
    _City::ptr getCity() const { return isCity() ? _City::findOne(value) : _City::ptr(); }

    /// Every object of the world map, by id.
    static list getAll() { return findByOrder("id", "id > %d", 0); }
    static ptr getByDungeonId(int dungeonId) {
        return findOne("type = 'dungeon' AND value = %d", dungeonId);
    }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(x)
           & MARROWDIN_NVP(y) & MARROWDIN_NVP(type) & MARROWDIN_NVP(value)
           & MARROWDIN_NVP(lock) & MARROWDIN_NVP(name_offset);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_MapObject>() {
    return "map_object";
}
