#include "Model/PlayerRecord.h"

#include "Manager/DataManager.h"
#include "platform/base/Clock.h"

namespace model {

marrowdin::Database& PlayerRecord::connection() {
    return manager::DataManager::sharedManager()->getGameDataConnection();
}

int PlayerRecord::now() { return static_cast<int>(platform::Clock::unixTime()); }

}  // namespace model
