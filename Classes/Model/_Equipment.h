#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief What an equipment item changes in battle (table "equipment").
class _Equipment : public BaseMarrowdinModel<marrowdin::bean_ptr<_Equipment>, _Equipment>, public MasterRecord {
public:
    int id = 0;
    int item_id = 0;
    std::string category;
    std::string type;
    std::string atk_type;
    std::string effect;
    std::string target;
    double hp = 0.0;
    double mp = 0.0;
    double atk = 0.0;
    double def = 0.0;
    double matk = 0.0;
    double mdef = 0.0;
    double agi = 0.0;
    double luck = 0.0;
    double none = 0.0;
    double fire = 0.0;
    double water = 0.0;
    double wood = 0.0;
    double wind = 0.0;
    double light = 0.0;
    double dark = 0.0;
    std::string allow_chara;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(category)
           & MARROWDIN_NVP(type) & MARROWDIN_NVP(atk_type) & MARROWDIN_NVP(effect)
           & MARROWDIN_NVP(target) & MARROWDIN_NVP(hp) & MARROWDIN_NVP(mp)
           & MARROWDIN_NVP(atk) & MARROWDIN_NVP(def) & MARROWDIN_NVP(matk)
           & MARROWDIN_NVP(mdef) & MARROWDIN_NVP(agi) & MARROWDIN_NVP(luck)
           & MARROWDIN_NVP(none) & MARROWDIN_NVP(fire) & MARROWDIN_NVP(water)
           & MARROWDIN_NVP(wood) & MARROWDIN_NVP(wind) & MARROWDIN_NVP(light)
           & MARROWDIN_NVP(dark) & MARROWDIN_NVP(allow_chara);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Equipment>() {
    return "equipment";
}
