/*
 * Maps a dungeon row, an id and a name, to a cached master record.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A dungeon of the world map (table "dungeon").
class _Dungeon : public BaseMarrowdinModel<marrowdin::bean_ptr<_Dungeon>, _Dungeon>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name);
    }
};

}  // namespace model

// A full specialization is not implicitly inline; the keyword lets several source files include
// this header without duplicate definitions.
template <>
inline const char* marrowdin::Database::getClassName<model::_Dungeon>() {
    return "dungeon";
}
