/*
 * Fetches the player database connection from the shared DataManager and passes on the clock's
 * Unix time.
 */
#include "Model/PlayerRecord.h"

#include "Manager/DataManager.h"
#include "Util/Util.h"

namespace model {

marrowdin::Database& PlayerRecord::connection() {
    return manager::DataManager::sharedManager()->getGameDataConnection();
}

std::int64_t PlayerRecord::now() { return util::Util::getUnixtime(); }

}  // namespace model
