#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A thing or person standing in a city (table "city_object").
class _CityObject : public BaseMarrowdinModel<marrowdin::bean_ptr<_CityObject>, _CityObject>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int city_id = 0;
    std::string name;
    double x = 0.0;
    double y = 0.0;
    std::string type;
    int value = 0;
    std::string value_str;
    int lock = 0;
    int anim = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;

    /// The picture of a gate (the target city's map icon) or a shop; empty for other types.
    std::string getSpriteName() const {
        if (type == "city") return "kivoResources/alchemy/map/" + std::to_string(value) + ".png";
        if (type == "shop") return "kivoResources/alchemy/city/shop" + std::to_string(value) + ".png";
        return std::string();
    }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(city_id) & MARROWDIN_NVP(name)
           & MARROWDIN_NVP(x) & MARROWDIN_NVP(y) & MARROWDIN_NVP(type)
           & MARROWDIN_NVP(value) & MARROWDIN_NVP(value_str) & MARROWDIN_NVP(lock)
           & MARROWDIN_NVP(anim) & MARROWDIN_NVP(minX) & MARROWDIN_NVP(maxX)
           & MARROWDIN_NVP(minY) & MARROWDIN_NVP(maxY);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_CityObject>() {
    return "city_object";
}
