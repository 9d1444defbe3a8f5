#include "Manager/DataManager.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "Manager/SaveDataError.h"
#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/database_error.h"
#include "platform/base/Log.h"
#include "platform/files/FileUtils.h"

namespace fs = std::filesystem;

namespace manager {

namespace {
constexpr const char* kMasterFile = "gameMaster.sqlite3";
constexpr const char* kGameFile = "game.sqlite3";
constexpr const char* kAssetFolder = "data/";
// The files SQLite keeps beside a database while it writes; they belong to that one file.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};
// The tables every part of the game reads from the save; a file without them is not a save.
constexpr const char* kPlayerTables[] = {"user", "user_ext", "user_tutorial", "user_item",
                                         "user_item_collection", "user_compound", "user_shop_info"};

// A temporary file of an interrupted copy ("<name>.tmp-<n>") is of no use to anyone.
void removeLeftovers(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* file : {kMasterFile, kGameFile}) {
            const std::string prefix = std::string(file) + ".tmp-";
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            std::error_code removed;
            fs::remove(entry.path(), removed);
            PLATFORM_LOG_INFO("DataManager: removed the leftover %s", name.c_str());
        }
    }
}

// Moves `from` to the first free "<from><tag>-<n>", never replacing a file; the new path, or
// empty when it could not be moved.
std::string moveAside(const fs::path& from, const std::string& tag) {
    for (int n = 1; n < 10000; ++n) {
        const fs::path to = from.string() + tag + "-" + std::to_string(n);
        // link() fails when the name is taken, so nothing kept earlier is ever overwritten.
        if (::link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return std::string();
        }
        std::error_code ec;
        fs::remove(from, ec);
        return to.string();
    }
    return std::string();
}

std::string firstRow(marrowdin::Database& db, const std::string& sql) {
    marrowdin::SQLiteSelect select(db.handle(), sql);
    return select.step() ? select.get_text(0) : std::string();
}

// A damaged page must not be played on silently: the quick check reads every page once.
void checkSave(marrowdin::Database& db) {
    std::string check;
    try {
        check = firstRow(db, "PRAGMA quick_check;");
    } catch (const marrowdin::database_error& error) {
        check = error.what();
    }
    if (check != "ok") throw SaveDataError(SaveDataError::Kind::Damaged, "the save is damaged (" + check + ")");
    for (const char* table : kPlayerTables) {
        marrowdin::SQLiteSelect select(db.handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;");
        select.bind(marrowdin::SqlValues{marrowdin::SqlValue{std::string(table)}});
        if (!select.step() || select.get_int(0) == 0)
            throw SaveDataError(SaveDataError::Kind::NotASave, std::string("the save has no table ") + table);
    }
}

bool sameBytes(const std::string& data, const fs::path& path) {
    std::error_code ec;
    if (fs::file_size(path, ec) != data.size() || ec) return false;
    const auto inPlace = platform::FileUtils::shared().getDataFromFile(path.string());
    return inPlace && *inPlace == data;
}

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
        removeLeftovers(fs::path(path).parent_path());
        refreshMaster(path);
        // Read by this process alone.
        master_ = std::make_unique<marrowdin::Database>(path, marrowdin::Database::Locking::Exclusive);
    }
    return *master_;
}

void DataManager::refreshMaster(const std::string& path) {
    platform::FileUtils& files = platform::FileUtils::shared();
    const std::string source = std::string(kAssetFolder) + kMasterFile;
    const auto data = files.getDataFromFile(files.fullPathForFilename(source));
    if (!data || data->empty()) throw marrowdin::database_error("cannot read the asset " + source);
    // The same data in place needs no copy, and no free space.
    if (sameBytes(*data, path)) return;
    if (files.writeToFile(*data, path)) return;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw marrowdin::database_error("cannot write " + path + " (is the disk full?)");
    // The file from the last run is whole (copies are renamed into place) and still usable.
    PLATFORM_LOG_ERROR("DataManager: cannot refresh %s; the game data of the last run is kept", path.c_str());
}

marrowdin::Database& DataManager::getGameDataConnection() {
    if (!game_) {
        const std::string path = getGameDataPath();
        const fs::path folder = fs::path(path).parent_path();
        // Every save needs its journal beside it: a folder that cannot be written is no save problem.
        if (::access(folder.c_str(), W_OK) != 0)
            throw marrowdin::database_error("the data folder " + folder.string() + " cannot be written");
        removeLeftovers(folder);
        if (!platform::FileUtils::shared().isFileExist(path)) {
            // A journal left by a lost save would be played into the new template (every save
            // copied from it shares its salt), mixing the old game into the new one.
            for (const char* side : kSideFiles) {
                const fs::path stale = path + side;
                std::error_code ec;
                if (!fs::exists(stale, ec)) continue;
                const std::string kept = moveAside(stale, ".stale");
                if (kept.empty())
                    throw marrowdin::database_error("cannot move the stale " + stale.string() + " aside");
                PLATFORM_LOG_ERROR("DataManager: kept the stale %s as %s", stale.c_str(), kept.c_str());
            }
            copy(std::string(kAssetFolder) + kGameFile, path);
        }
        std::unique_ptr<marrowdin::Database> opened;
        try {
            opened = std::make_unique<marrowdin::Database>(path, marrowdin::Database::Locking::Exclusive);
            checkSave(*opened);
        } catch (const SaveDataError&) {
            throw;
        } catch (const marrowdin::database_error& error) {
            throw SaveDataError(SaveDataError::Kind::Unreadable, error.what());
        }
        game_ = std::move(opened);
    }
    return *game_;
}

std::string DataManager::setAsideGameData() {
    game_.reset();
    const fs::path path = getGameDataPath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::string();
    const std::string kept = moveAside(path, ".damaged");
    if (kept.empty()) throw marrowdin::database_error("cannot move the damaged save " + path.string() + " aside");
    // Its journal goes with it, under the matching name, so the pair can still be looked into.
    for (const char* side : kSideFiles) {
        const fs::path file = path.string() + side;
        if (fs::exists(file, ec)) fs::rename(file, kept + side, ec);
    }
    PLATFORM_LOG_ERROR("DataManager: kept the damaged save as %s", kept.c_str());
    return kept;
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
