#pragma once

#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief Rows per object id (an aggregate query result).
class _CountItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_CountItem>, _CountItem>, public PlayerRecord {
public:
    static constexpr bool kViewRecord = true;

    int object_id = 0;
    int num = 0;

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(object_id) & MARROWDIN_NVP(num);
    }
};

}  // namespace model
