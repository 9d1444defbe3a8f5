#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"
#include "Model/_Compound.h"

namespace model {

/// \brief A recipe item and the compound it teaches (table "Recipe").
class _Recipe : public BaseMarrowdinModel<marrowdin::bean_ptr<_Recipe>, _Recipe>, public MasterRecord {
public:
    int id = 0;
    int compound_id = 0;

    /// The compounds taught by the recipe items the player holds (all recipes for 0, otherwise only
    /// recipe item `recipeItemId`), by compound id. Recipe pieces are not used up by alchemy.
    static _Compound::list findCanCompounds(int recipeItemId);
    static _Compound::list findCanCompounds() { return findCanCompounds(0); }

    template <class V>
    void hibernate(V& v) {
        v& MARROWDIN_NVP(id) & MARROWDIN_NVP(compound_id);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Recipe>() {
    return "Recipe";
}
