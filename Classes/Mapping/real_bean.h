#pragma once

#include <cstdint>
#include <memory>

#include "Mapping/SqlValue.h"
#include "Mapping/bean_key.h"

namespace marrowdin {

/// \brief The single in-memory record of one row, shared by every handle to that row.
template <class T>
struct real_bean {
    bean_key key;
    /// Null until a query has filled it, and again after the row was destroyed.
    std::unique_ptr<T> object;
    /// The column values as last read from or written to the row; a query compares the object
    /// against them to tell the caller's unsaved changes from stale values.
    SqlValues stored;
    bool deleted = false;
    std::uint32_t references = 0;
};

}  // namespace marrowdin
