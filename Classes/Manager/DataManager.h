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

    /// The first call refreshes the master file from its asset (every run, so an update brings new
    /// game data), then opens it.
    marrowdin::Database& getMasterDataConnection();
    /// The first call creates the player file from its empty template when it is missing, then
    /// opens it. An existing player file is never replaced.
    marrowdin::Database& getGameDataConnection();

    /// Lets other connections at both files once the game stops using them (the connections stay
    /// open and usable, without the exclusive lock).
    void releaseLocks();

    /// Writes the bytes of asset `source` to `destination` through a temporary file renamed into
    /// place; raises database_error when the asset cannot be read or the file cannot be written, so a
    /// short file is never opened as a database.
    static void copy(const std::string& source, const std::string& destination);

private:
    std::unique_ptr<marrowdin::Database> master_;
    std::unique_ptr<marrowdin::Database> game_;
};

}  // namespace manager
