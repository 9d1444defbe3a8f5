#pragma once

#include <cstdint>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PayHistory.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief One change of the magic-item balance (written, never read) (table "user_pay_history").
class _UserPayHistory : public BaseMarrowdinModel<marrowdin::bean_ptr<_UserPayHistory>, _UserPayHistory>, public PlayerRecord {
public:
    std::string display_id;
    int type = 0;
    int num = 0;
    std::int64_t created_at = 0;

    /// Appends a change with the player's server id and the current time.
    static ptr add(PayHistory kind, int num);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(display_id) & MARROWDIN_NVP(type) & MARROWDIN_NVP(num)
           & MARROWDIN_NVP(created_at);
    }
};

}  // namespace model

template <>
inline const char* marrowdin::Database::getClassName<model::_UserPayHistory>() {
    return "user_pay_history";
}
