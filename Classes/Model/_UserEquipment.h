#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"
#include "Model/_Equipment.h"
#include "Model/_Item.h"

namespace model {

/// \brief What one character wears in one equipment slot (table "user_equipment").
///
/// A worn piece lives only here, never also in the inventory. A missing row, or a row with item
/// 0, is an empty slot; of several rows for one slot the first found counts.
class _UserEquipment : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserEquipment>, _UserEquipment>, public PlayerRecord {
public:
    int user_id = 0;
    int chara_id = 0;
    int item_id = 0;
    int quality = 0;
    std::string category;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;

    /// Every slot row of the character.
    static list get(int charaId);
    /// The character's row for one slot, or an empty handle.
    static ptr get(int charaId, const std::string& slot);
    /// A new row {user 1, the values, created now}. Opens no transaction: the caller brackets it.
    static ptr add(int charaId, int itemId, int quality, const std::string& slot);

    bool hasItem() const { return item_id != 0; }
    bool isItemSlot() const { return category == _Equipment::kItemSlot; }
    _Equipment::ptr getEquipment() const { return _Equipment::get(item_id); }
    _Item::ptr getItem() const { return _Item::findOne(item_id); }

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
