#pragma once

#include <cstdint>
#include <tuple>

namespace marrowdin {

class Database;

/// \brief Identity of one row: its connection and id; the id -1 means no record.
struct bean_key {
    Database* db = nullptr;
    std::int64_t id = -1;

    bool operator<(const bean_key& other) const {
        return std::tie(db, id) < std::tie(other.db, other.id);
    }
    bool operator==(const bean_key& other) const { return db == other.db && id == other.id; }
};

}  // namespace marrowdin
