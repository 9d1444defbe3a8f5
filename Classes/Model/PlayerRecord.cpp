#include "Model/PlayerRecord.h"

#include "Manager/DataManager.h"
#include "Util/Util.h"

namespace model {

marrowdin::Database& PlayerRecord::connection() {
    return manager::DataManager::sharedManager()->getGameDataConnection();
}

int PlayerRecord::now() { return static_cast<int>(util::Util::getUnixtime()); }

}  // namespace model
