/*
 * Wraps one SQLite statement through prepare, bind, step and column reads. The statement is either
 * borrowed from the connection or prepared here, and kept_ records which, so the destructor knows
 * whether to return or finalize it. Parameters count from 1 but result columns from 0. The value
 * getters read the current row, so they need a step() that returned true.
 */
#include "Mapping/SQLiteSelect.h"

#include <sqlite3.h>

#include "Mapping/Database.h"
#include "Mapping/database_error.h"

namespace marrowdin {

SQLiteSelect::SQLiteSelect(sqlite3* db, const std::string& sql) : db_(db) { prepare(sql); }

void SQLiteSelect::prepare(const std::string& sql) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        // Copied first, since later SQLite calls may overwrite the message. Cleanup happens here
        // because a constructor that throws never reaches the destructor.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw database_error(message);
    }
    // Empty or comment-only text prepares with SQLITE_OK yet yields no statement.
    if (statement_ == nullptr) throw database_error("not an SQL statement: " + sql);
}

SQLiteSelect::SQLiteSelect(Database& db, const std::string& sql) : db_(db.handle()) {
    kept_ = db.borrowStatement(sql, statement_);
    if (kept_) {
        owner_ = &db;
    } else {
        // The kept one is busy (the same query run while it steps): a statement of its own.
        prepare(sql);
    }
}

SQLiteSelect::~SQLiteSelect() {
    if (kept_) {
        owner_->returnStatement(kept_);
    } else {
        sqlite3_finalize(statement_);
    }
}

void SQLiteSelect::bind(std::span<const SqlValue> values) {
    // Shifts the zero-based position to SQLite's numbering: values[0] goes to parameter 1,
    // values[1] to parameter 2.
    for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
}

void SQLiteSelect::bind(int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement_, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(statement_, index, *d);
    } else {
        const std::string& text = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so callers such as reloadRecord may pass a
        // temporary that is gone before step().
        rc = sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw database_error(sqlite3_errmsg(db_));
}

bool SQLiteSelect::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_OK) throw database_error("really strange - sqlite3_step returns SQLITE_OK");
    throw database_error(sqlite3_errmsg(db_));
}

int SQLiteSelect::get_int(int column) const { return sqlite3_column_int(statement_, column); }

std::int64_t SQLiteSelect::get_int64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SQLiteSelect::get_double(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SQLiteSelect::get_text(int column) const {
    // The text is fetched before its byte count because this call may convert the value, and the
    // count must describe the converted form. Using the count also keeps embedded NUL characters.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

int SQLiteSelect::get_type(int column) const { return sqlite3_column_type(statement_, column); }

std::string SQLiteSelect::get_name(int column) const {
    const char* name = sqlite3_column_name(statement_, column);
    return name ? std::string(name) : std::string();
}

const char* SQLiteSelect::column_name(int column) const { return sqlite3_column_name(statement_, column); }

int SQLiteSelect::column_count() const { return sqlite3_column_count(statement_); }

int SQLiteSelect::get_column_index(const std::string& name) const {
    const int count = column_count();
    for (int i = 0; i < count; ++i) {
        const char* column = sqlite3_column_name(statement_, i);
        // Exact, case-sensitive match; when two columns share a name, the leftmost wins.
        if (column != nullptr && name == column) return i;
    }
    return -1;
}

}  // namespace marrowdin
