#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief One owned item piece with its quality (table "user_item").
class _UserItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserItem>, _UserItem>, public PlayerRecord {
public:
    int user_id = 0;
    int item_id = 0;
    int quality = 0;
    int created_at = 0;
    int updated_at = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(quality)
           & MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserItem>() {
    return "user_item";
}
