#pragma once

#include <memory>
#include <string>

namespace marrowdin {
class Database;
}

namespace manager {

/// \brief Puts the two database files in the writable folder and keeps one connection to each.
class DataManager {
public:
    /// The process-wide manager (created on first use, never destroyed).
    static DataManager* sharedManager();

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    std::string getMasterDataPath() const;
    std::string getGameDataPath() const;

    /// The first call refreshes the master file from its asset when they differ (so an update
    /// brings new game data), then opens it. A failed refresh keeps the file of the last run;
    /// without any usable file it raises database_error.
    marrowdin::Database& getMasterDataConnection();
    /// The first call creates the player file from its empty template when it is missing, then
    /// opens and checks it. An existing player file is never replaced. A save that cannot be
    /// opened, is damaged or lacks the player tables raises SaveDataError; a template that cannot
    /// be put in place raises database_error.
    marrowdin::Database& getGameDataConnection();
    /// Closes the player connection and moves the save (with its journal) to a new name beside it,
    /// never over an existing file; the new path, or empty when there was no save.
    std::string setAsideGameData();

    /// Lets other connections at both files once the game stops using them (the connections stay
    /// open and usable, without the exclusive lock).
    void releaseLocks();

    /// Writes the bytes of asset `source` to `destination` through a temporary file renamed into
    /// place; raises database_error when the asset cannot be read or the file cannot be written, so a
    /// short file is never opened as a database.
    static void copy(const std::string& source, const std::string& destination);

private:
    void refreshMaster(const std::string& path);

    std::unique_ptr<marrowdin::Database> master_;
    std::unique_ptr<marrowdin::Database> game_;
};

}  // namespace manager
