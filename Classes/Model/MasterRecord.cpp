/*
 * Fetches the master data connection from the shared DataManager on each call.
 */
#include "Model/MasterRecord.h"

#include "Manager/DataManager.h"

namespace model {

marrowdin::Database& MasterRecord::connection() {
    return manager::DataManager::sharedManager()->getMasterDataConnection();
}

}  // namespace model
