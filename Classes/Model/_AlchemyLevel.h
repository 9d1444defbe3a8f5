#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An alchemy level and the alchemy experience it needs (table "alchemy_level").
class _AlchemyLevel : public BaseMarrowdinModel<marrowdin::bean_ptr<_AlchemyLevel>, _AlchemyLevel>, public MasterRecord {
public:
    int id = 0;
    int level = 0;
    int exp = 0;
    int total_exp = 0;

    /// The highest level whose total experience does not exceed `exp`; empty below the first row.
    static ptr findCurrentLevel(int exp) {
        list rows = findByOrder("level desc limit 1", "total_exp <= %d", exp);
        return rows.empty() ? ptr() : rows.front();
    }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(level) & MARROWDIN_NVP(exp)
           & MARROWDIN_NVP(total_exp);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_AlchemyLevel>() {
    return "alchemy_level";
}
