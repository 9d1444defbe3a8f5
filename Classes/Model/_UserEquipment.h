#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief What one character wears in one equipment slot (table "user_equipment").
class _UserEquipment : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserEquipment>, _UserEquipment>, public PlayerRecord {
public:
    int user_id = 0;
    int chara_id = 0;
    int item_id = 0;
    int quality = 0;
    std::string category;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(chara_id) & MARROWDIN_NVP(item_id)
           & MARROWDIN_NVP(quality) & MARROWDIN_NVP(category) & MARROWDIN_NVP(created_at)
           & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserEquipment>() {
    return "user_equipment";
}
