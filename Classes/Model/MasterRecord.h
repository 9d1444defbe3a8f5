#pragma once

namespace marrowdin {
class Database;
}

namespace model {

/// \brief Binds a record class to the master database (read-only game data).
struct MasterRecord {
    static marrowdin::Database& connection();
};

}  // namespace model
