#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief One requirement of a mission (table "mission_order").
class _MissionOrder : public BaseMarrowdinModel<marrowdin::bean_ptr<_MissionOrder>, _MissionOrder>, public MasterRecord {
public:
    int id = 0;
    int mission_id = 0;
    std::string type;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(mission_id) & MARROWDIN_NVP(type)
           & MARROWDIN_NVP(value1) & MARROWDIN_NVP(value2) & MARROWDIN_NVP(value3);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_MissionOrder>() {
    return "mission_order";
}
