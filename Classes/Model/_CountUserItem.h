#pragma once

#include <map>
#include <string>

#include "Mapping/Database.h"
#include "Model/BaseMarrowdinModel.h"
#include "Model/PlayerRecord.h"

namespace model {

/// \brief Pieces owned per item and quality (an aggregate query result).
class _CountUserItem : public BaseMarrowdinModel<marrowdin::bean_ptr<_CountUserItem>, _CountUserItem>, public PlayerRecord {
public:
    static constexpr bool kViewRecord = true;

    int item_id = 0;
    int quality = 0;
    int num = 0;

    /// Rows of `table` per item over all qualities. A non-empty filter admits an item whose
    /// category (sub-category) word occurs in the filter text, so "material,food" admits both.
    static std::map<int, int> countsPerItem(const std::string& table, const std::string& category,
                                            const std::string& subCategory);

    template <class V>
    void hibernate(V& v) {
        v & MARROWDIN_NVP(item_id) & MARROWDIN_NVP(quality) & MARROWDIN_NVP(num);
    }
};

}  // namespace model
