/*
 * Wraps an SQLite connection for the content tests: the constructor opens and keys the file,
 * query() turns a statement into rows of text, and scalar() narrows that to one value. Failures
 * surface as std::runtime_error, for statements with the SQL attached, so a test needs no error
 * checks of its own.
 */
#include "KeyedDatabase.h"

#include "TestPaths.h"

#include <BuildSettings.h>
#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace contenttest {

KeyedDatabase::KeyedDatabase(const std::filesystem::path& file, bool withKey, bool readOnly) {
    if (!std::filesystem::exists(file)) {
        throw std::runtime_error("missing database " + file.string());
    }
    // Neither mode includes the create flag, so opening cannot make a new, empty database.
    if (sqlite3_open_v2(file.string().c_str(), &db_, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It is closed here because
        // the destructor does not run for a constructor that throws, and the message is copied
        // first because it belongs to the handle.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    if (withKey) {
        // The key must be set before the first statement, which already has to read the encrypted
        // file.
        sqlite3_key(db_, settings::kDatabasePassphrase, static_cast<int>(std::strlen(settings::kDatabasePassphrase)));
    }
}

KeyedDatabase::~KeyedDatabase() { sqlite3_close(db_); }

KeyedDatabase::Rows KeyedDatabase::query(const std::string& sql) const {
    sqlite3_stmt* stmt = nullptr;
    // Compiles the first statement of the text only; use exec() for several at once.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        throw std::runtime_error(message + " in: " + sql);
    }
    Rows rows;
    int rc = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            // The text pointer is valid only until the next step, so the value is copied into the
            // row.
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error; without this check a query that broke off would pass for a
    // short result.
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }
    return rows;
}

void KeyedDatabase::exec(const std::string& sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

std::string KeyedDatabase::scalar(const std::string& sql) const {
    Rows rows = query(sql);
    if (rows.size() != 1 || rows[0].size() != 1) {
        throw std::runtime_error("expected one value from: " + sql);
    }
    return rows[0][0];
}

std::vector<std::filesystem::path> assetFolders() {
    std::filesystem::path root = ALCHEMY_ASSETS_DIR;
    return {root / "resources-small", root / "resources-large"};
}

}  // namespace contenttest
