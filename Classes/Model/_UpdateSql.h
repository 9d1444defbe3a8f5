#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/MasterRecord.h"

namespace model {

/// \brief SQL that brings the player database to a newer version (table "update_sql").
class _UpdateSql : public BaseMarrowdinModel<marrowdin::bean_ptr<_UpdateSql>, _UpdateSql>, public MasterRecord {
public:
    int id = 0;
    int version = 0;
    std::string sql;

    /// True when statements newer than `version` exist.
    static bool isUpdate(int version) { return count("%d < version", version) > 0; }
    /// The statements newer than `version`, in id order.
    static list get(int version) { return findByOrder("id", "%d < version", version); }

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(id) & MARROWDIN_NVP(version) & MARROWDIN_NVP(sql);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UpdateSql>() {
    return "update_sql";
}
