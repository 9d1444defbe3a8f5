#pragma once

#include <string>

#include "Mapping/database_error.h"

namespace manager {

/// \brief The player's save cannot be opened or fails its check at start: the game can offer a
/// new game with the damaged file kept aside, which it cannot for other start-up failures.
class SaveDataError : public marrowdin::database_error {
public:
    enum class Kind {
        Unreadable,  ///< not a database, or not one this game's key opens
        Damaged,     ///< opens, but pages fail the integrity check
        NotASave,    ///< a readable database without the player tables
    };

    SaveDataError(Kind kind, const std::string& message) : marrowdin::database_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace manager
