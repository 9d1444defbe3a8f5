#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief An item kind: name, kind word, category and my-shop price (table "Item").
class _Item : public BaseMarrowdinModel<marrowdin::bean_ptr<_Item>, _Item>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    std::string type;
    std::string category;
    std::string sub_category;
    int my_shop_price = 0;
    int sell_time = 0;
    int rare = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(type)
           & MARROWDIN_NVP(category) & MARROWDIN_NVP(sub_category) & MARROWDIN_NVP(my_shop_price)
           & MARROWDIN_NVP(sell_time) & MARROWDIN_NVP(rare);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Item>() {
    return "Item";
}
