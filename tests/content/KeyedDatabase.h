#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace contenttest {

/// \brief A read-only connection to a built asset database, keyed with the build passphrase.
class KeyedDatabase {
public:
    /// Opens the file; with withKey false the passphrase is not applied (to prove it is needed).
    explicit KeyedDatabase(const std::filesystem::path& file, bool withKey = true, bool readOnly = true);
    ~KeyedDatabase();
    KeyedDatabase(const KeyedDatabase&) = delete;
    KeyedDatabase& operator=(const KeyedDatabase&) = delete;

    using Rows = std::vector<std::vector<std::string>>;
    /// Runs one statement and returns its rows as text (NULL as ""); throws with SQLite's message.
    Rows query(const std::string& sql) const;
    /// Runs statements without results; throws with SQLite's message.
    void exec(const std::string& sql) const;
    /// The only value of a one-row, one-column query.
    std::string scalar(const std::string& sql) const;

private:
    sqlite3* db_ = nullptr;
};

/// The two built asset folders, small first.
std::vector<std::filesystem::path> assetFolders();

}  // namespace contenttest
