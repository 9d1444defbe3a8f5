#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An adventure level: the experience it needs and the maximum power it gives (table "Level").
class _Level : public BaseMarrowdinModel<marrowdin::bean_ptr<_Level>, _Level>, public MasterRecord {
public:
    int id = 0;
    int level = 0;
    int exp = 0;
    int total_exp = 0;
    int power = 0;

    /// The highest level whose total experience does not exceed `exp`; empty below the first row.
    static ptr findCurrentLevel(int exp) {
        list rows = findByOrder("level desc limit 1", "total_exp <= %d", exp);
        return rows.empty() ? ptr() : rows.front();
    }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(level) & MARROWDIN_NVP(exp)
           & MARROWDIN_NVP(total_exp) & MARROWDIN_NVP(power);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Level>() {
    return "Level";
}
