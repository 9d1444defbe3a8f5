#pragma once

#include <string>

#include "Mapping/database_error.h"

namespace manager {

/// \brief The player's save cannot be opened or fails its check at start: the game can offer a
/// new game with the damaged file kept aside, which it cannot for other start-up failures.
class SaveDataError : public marrowdin::database_error {
public:
    using marrowdin::database_error::database_error;
};

}  // namespace manager
