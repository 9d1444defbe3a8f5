#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief One step of an area board with its draws (table "area_step").
class _AreaStep : public BaseMarrowdinModel<marrowdin::bean_ptr<_AreaStep>, _AreaStep>, public MasterRecord {
public:
    int id = 0;
    int area_id = 0;
    int step_id = 0;
    std::string step_type;
    double x = 0.0;
    double y = 0.0;
    int event_id = 0;
    int normal_probability = 0;
    int rare_probability = 0;
    int enemy_probability = 0;
    int enemy_group_id = 0;
    int normal_num = 0;
    int rare_num = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(area_id) & MARROWDIN_NVP(step_id)
           & MARROWDIN_NVP(step_type) & MARROWDIN_NVP(x) & MARROWDIN_NVP(y)
           & MARROWDIN_NVP(event_id) & MARROWDIN_NVP(normal_probability) & MARROWDIN_NVP(rare_probability)
           & MARROWDIN_NVP(enemy_probability) & MARROWDIN_NVP(enemy_group_id) & MARROWDIN_NVP(normal_num)
           & MARROWDIN_NVP(rare_num);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_AreaStep>() {
    return "area_step";
}
