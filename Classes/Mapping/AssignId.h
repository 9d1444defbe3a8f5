#pragma once

#include <cstdint>
#include <cstring>

#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Sets a record's own "id" member (master records carry one) to the row it is saved to,
/// so an insert never rewrites the allocated id.
class AssignId {
public:
    explicit AssignId(std::int64_t id) : id_(id) {}

    AssignId& operator&(const sql_nvp<int>& nvp) {
        if (std::strcmp(nvp.name, "id") == 0) nvp.value = static_cast<int>(id_);
        return *this;
    }
    template <class M>
    AssignId& operator&(const sql_nvp<M>&) {
        return *this;
    }

private:
    std::int64_t id_;
};

}  // namespace marrowdin
