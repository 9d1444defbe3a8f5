#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Chara.h"

namespace model {

class _Item;

/// \brief A companion that can be hired for adventures (table "Companion").
class _Companion : public BaseMarrowdinModel<marrowdin::bean_ptr<_Companion>, _Companion>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    int chara_id = 0;
    std::string collect_detail;
    std::string collect_category;
    std::string collect_sub_category;
    int collect_num = 0;
    int collect_probability = 0;
    int price = 0;

    _Chara::ptr getChara() const { return _Chara::findOne(chara_id); }
    /// Whether the companion's collecting bonus applies to `item`: an empty category takes every
    /// item; otherwise the category must match, and a non-empty sub-category text must contain
    /// the item's sub-category (one text may list several).
    bool compareType(const _Item& item) const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(chara_id) & MARROWDIN_NVP(collect_detail)
           & MARROWDIN_NVP(collect_category) & MARROWDIN_NVP(collect_sub_category) & MARROWDIN_NVP(collect_num)
           & MARROWDIN_NVP(collect_probability) & MARROWDIN_NVP(price);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Companion>() {
    return "Companion";
}
