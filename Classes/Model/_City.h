/*
 * Maps rows of the city table to plain fields, with hibernate listing the columns and the
 * getClassName specialization naming the table.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A city on the world map (table "city").
class _City : public BaseMarrowdinModel<marrowdin::bean_ptr<_City>, _City>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float pos_x = 0.0f;
    float pos_y = 0.0f;
    std::string bgm;
    int lock = 0;

    // A new column needs both a field and an entry here, since a visitor sees only the fields in
    // this list.
    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(x)
           & MARROWDIN_NVP(y) & MARROWDIN_NVP(pos_x) & MARROWDIN_NVP(pos_y)
           & MARROWDIN_NVP(bgm) & MARROWDIN_NVP(lock);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_City>() {
    return "city";
}
