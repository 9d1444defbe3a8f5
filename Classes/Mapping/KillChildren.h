#pragma once

#include "Mapping/sql_nvp.h"

namespace marrowdin {

/// \brief Deletes the child rows of list members before a save; no record has list members, so
/// every column passes untouched.
class KillChildren {
public:
    template <class M>
    KillChildren& operator&(const sql_nvp<M>&) {
        return *this;
    }
};

}  // namespace marrowdin
