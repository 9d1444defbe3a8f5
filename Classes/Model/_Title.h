/*
 * Maps a row of the title table to an object: hibernate passes the columns to a visitor, and the
 * getClassName specialization supplies the table name.
 */
#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief A title shown before the player's name (table "Title").
class _Title : public BaseMarrowdinModel<marrowdin::bean_ptr<_Title>, _Title>, public MasterRecord {
public:
    static constexpr bool kIdCached = true;

    int id = 0;
    std::string name;
    int exp = 0;
    int level = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(name) & MARROWDIN_NVP(exp)
           & MARROWDIN_NVP(level);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_Title>() {
    // The table name differs from the class name, so it is spelled out here.
    return "Title";
}
