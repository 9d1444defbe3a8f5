#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief An item the player has ever acquired (table "user_item_collection").
class _UserItemCollection
    : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserItemCollection>, _UserItemCollection>,
      public PlayerRecord {
public:
    int user_id = 0;
    int item_id = 0;
    std::int64_t created_at = 0;

    /// Records that the item has been acquired. A repeat is absorbed by the unique item column;
    /// any other failure (a full disk, say) is raised, since the engine may already have rolled
    /// the caller's transaction back.
    static void addIgnore(int itemId);
    /// True while the item has never been acquired. Positive finds are remembered for the run.
    static bool isNew(int itemId);

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(user_id) & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(created_at);
    }

private:
    static std::map<int, ptr>& seen();
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserItemCollection>() {
    return "user_item_collection";
}
