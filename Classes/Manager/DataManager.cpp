#include "Manager/DataManager.h"

#include "Mapping/Database.h"
#include "Mapping/database_error.h"
#include "platform/files/FileUtils.h"

namespace manager {

namespace {
constexpr const char* kMasterFile = "gameMaster.sqlite3";
constexpr const char* kGameFile = "game.sqlite3";
constexpr const char* kAssetFolder = "data/";
}  // namespace

DataManager* DataManager::sharedManager() {
    static auto* manager = new DataManager();
    return manager;
}

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

std::string DataManager::getMasterDataPath() const {
    return platform::FileUtils::shared().getWritablePath() + kMasterFile;
}

std::string DataManager::getGameDataPath() const {
    return platform::FileUtils::shared().getWritablePath() + kGameFile;
}

marrowdin::Database& DataManager::getMasterDataConnection() {
    if (!master_) {
        const std::string path = getMasterDataPath();
        copy(std::string(kAssetFolder) + kMasterFile, path);
        // Copied fresh at every start and read by this process alone.
        master_ = std::make_unique<marrowdin::Database>(path, marrowdin::Database::Locking::Exclusive);
    }
    return *master_;
}

marrowdin::Database& DataManager::getGameDataConnection() {
    if (!game_) {
        const std::string path = getGameDataPath();
        if (!platform::FileUtils::shared().isFileExist(path))
            copy(std::string(kAssetFolder) + kGameFile, path);
        game_ = std::make_unique<marrowdin::Database>(path, marrowdin::Database::Locking::Exclusive);
    }
    return *game_;
}

void DataManager::releaseLocks() {
    for (marrowdin::Database* db : {master_.get(), game_.get()})
        if (db) db->releaseLocks();
}

void DataManager::copy(const std::string& source, const std::string& destination) {
    platform::FileUtils& files = platform::FileUtils::shared();
    const std::string assetPath = files.fullPathForFilename(source);
    const auto data = files.getDataFromFile(assetPath);
    if (!data || data->empty()) throw marrowdin::database_error("cannot read the asset " + source);
    if (!files.writeToFile(*data, destination))
        throw marrowdin::database_error("cannot write " + destination);
}

}  // namespace manager
