#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Item.h"

namespace model {

/// \brief The quality factors of an item, one per compound type (table "Compound_Item").
class _CompoundItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_CompoundItem>, _CompoundItem>,
                      public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double e = 0.0;
    double f = 0.0;
    double g = 0.0;
    double h = 0.0;

    /// The factor for a compound's type letter "a" ... "h"; 1.0 for any other text.
    double getTypeValue(const std::string& letter) const;
    _Item::ptr getItem() const;
    /// Records of the additives the player holds at least one piece of, by id.
    static list findHave();

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(id) & MARROWDIN_NVP(a) & MARROWDIN_NVP(b) & MARROWDIN_NVP(c) & MARROWDIN_NVP(d) &
            MARROWDIN_NVP(e) & MARROWDIN_NVP(f) & MARROWDIN_NVP(g) & MARROWDIN_NVP(h);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_CompoundItem>() {
    return "Compound_Item";
}
