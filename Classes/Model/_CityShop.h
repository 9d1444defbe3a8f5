/*
 * Ties a shop row to its city through city_id and maps it to the city_shop table.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A shop of a city (table "city_shop").
class _CityShop : public BaseMarrowdinModel<marrowdin::bean_ptr<_CityShop>, _CityShop>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int city_id = 0;
    std::string name;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(city_id) & MARROWDIN_NVP(name);
    }
};

}  // namespace model

// Kept in the header because a specialization must be declared before its first use; inline allows
// its definition in several source files.
template <>
inline const char* marrowdin::Database::getClassName<model::_CityShop>() {
    return "city_shop";
}
