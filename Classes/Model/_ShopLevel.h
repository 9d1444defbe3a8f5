#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A level of the player's shop and what it takes to buy it (table "shop_level").
class _ShopLevel : public BaseMarrowdinModel<marrowdin::bean_ptr<_ShopLevel>, _ShopLevel>, public MasterRecord {
public:
    int id = 0;
    int level = 0;
    int sell_num = 0;
    int visitor_num = 0;
    int cost = 0;
    int sell_item_num = 0;

    /// The row of `level`; empty when there is none.
    static ptr get(int level);
    /// The highest level whose requirements the totals meet; empty when none.
    static ptr findCurrentLevel(int totalNum, int totalVisitor);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(level) & MARROWDIN_NVP(sell_num)
           & MARROWDIN_NVP(visitor_num) & MARROWDIN_NVP(cost) & MARROWDIN_NVP(sell_item_num);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_ShopLevel>() {
    return "shop_level";
}
