#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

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
    /// The world-map icon ("_H" before ".png" is its highlight).
    std::string getSpriteName() const { return "kivoResources/alchemy/map/" + std::to_string(id) + ".png"; }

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
