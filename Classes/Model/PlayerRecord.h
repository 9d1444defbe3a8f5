#pragma once

#include <cstdint>

namespace marrowdin {
class Database;
}

namespace model {

/// \brief Binds a record class to the player database, and gives its rules the time stamps they write.
struct PlayerRecord {
    static marrowdin::Database& connection();
    /// Unix time in whole seconds, as every "_at" and "_time" column holds it.
    static std::int64_t now();
};

}  // namespace model
