#pragma once

#include <string>
#include <vector>

#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Collects the column list of a record class in `hibernate` order.
class ColumnNames {
public:
    template <class M>
    ColumnNames& operator&(const sql_nvp<M>& nvp) {
        names.emplace_back(nvp.name);
        return *this;
    }

    std::vector<std::string> names;
};

}  // namespace marrowdin
