#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief The player's server identity and the time of the last save upload (table "user_ext").
class _UserExt : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserExt>, _UserExt>, public PlayerRecord {
public:
    std::string display_id;
    std::string login_token;
    std::int64_t updated_at = 0;
    std::int64_t data_saved_at = 0;

    /// The single row, created on first use.
    static ptr get();
    /// True when at least 12 hours passed since the last save upload.
    bool canSave() const;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(display_id) & MARROWDIN_NVP(login_token) & MARROWDIN_NVP(updated_at)
           & MARROWDIN_NVP(data_saved_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserExt>() {
    return "user_ext";
}
