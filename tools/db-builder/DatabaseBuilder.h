#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace content {

/// \brief Writes one encrypted database file from a schema and the content sources.
///
/// Every failure throws content::SourceError naming the source file and line, and leaves no
/// output file behind, so the build stops instead of shipping a half-filled database.
class DatabaseBuilder {
public:
    DatabaseBuilder(std::filesystem::path schema, std::filesystem::path output);
    ~DatabaseBuilder();
    DatabaseBuilder(const DatabaseBuilder&) = delete;
    DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

    /// Every "<table>.tsv" or "<table>.<part>.tsv" file of these folders is loaded, in name order.
    void addDataFolder(const std::filesystem::path& folder);
    /// Every "<key>.lua" file becomes one "Script" row.
    void setScriptFolder(const std::filesystem::path& folder);
    /// The "update_sql" statements are tried on an empty database made from this schema.
    void setPlayerSchema(const std::filesystem::path& schema);

    /// Builds the file; returns the number of rows written.
    std::size_t build(const std::string& passphrase);

private:
    struct Column {
        std::string name;
        std::string type;
    };
    struct Location {
        std::string file;
        std::size_t line = 0;
    };

    void runSchema(sqlite3* db, const std::filesystem::path& schema);
    void readTables(sqlite3* db);
    std::size_t loadTsv(sqlite3* db, const std::filesystem::path& file);
    std::size_t loadScripts(sqlite3* db);
    void checkUnique(const std::string& table, const std::string& column, const std::string& value,
                     const Location& where);
    void checkUpdateSql(sqlite3* db);

    std::filesystem::path schema_;
    std::filesystem::path output_;
    std::vector<std::filesystem::path> dataFolders_;
    std::filesystem::path scriptFolder_;
    std::filesystem::path playerSchema_;
    std::map<std::string, std::vector<Column>> tables_;
    std::map<std::string, Location> uniqueSeen_;
    std::map<long long, Location> updateSqlRows_;
};

}  // namespace content
