#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief How often the player has made an item by alchemy (table "user_compound").
class _UserCompound : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserCompound>, _UserCompound>,
                      public PlayerRecord {
public:
    int user_id = 0;
    int item_id = 0;
    int count = 0;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Adds `n` made pieces to the result item's record, creating it at the first make.
    static void countup(int itemId, int n);
    /// True while the result item has never been made.
    static bool isNew(int itemId);
    /// Every record by result item id.
    static std::map<int, ptr> getAllMap();

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(count) &
            MARROWDIN_NVP(created_at) & MARROWDIN_NVP(updated_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserCompound>() {
    return "user_compound";
}
