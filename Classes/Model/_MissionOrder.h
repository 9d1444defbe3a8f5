#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Item.h"
#include "Model/_UserItem.h"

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

    static constexpr const char* kItem = "item";
    static constexpr const char* kTutorial = "tutorial";

    /// An item order: value1 item, value2 count, value3 minimum quality.
    bool isItem() const { return type == kItem; }
    /// A tutorial order: value1 the tutorial to have cleared.
    bool isTutorial() const { return type == kTutorial; }
    _Item::ptr getItem() const;
    /// The player's pieces that meet an item order's quality; empty for other orders.
    _UserItem::list getUserItems() const;
    /// How many pieces meet the order's quality (0 for other orders).
    int haveCount() const;
    /// Met now: enough pieces, the tutorial cleared; an order of another type counts as met.
    bool isMet() const;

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
