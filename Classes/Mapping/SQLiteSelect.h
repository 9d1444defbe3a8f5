#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Mapping/SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace marrowdin {

class Database;

/// \brief One prepared statement, stepped row by row, with typed column getters.
class SQLiteSelect {
public:
    /// Prepares `sql`; a prepare error raises database_error with SQLite's message.
    SQLiteSelect(sqlite3* db, const std::string& sql);
    /// Borrows the connection's prepared statement for `sql` (prepared on first use), and gives it
    /// back reset and unbound.
    SQLiteSelect(Database& db, const std::string& sql);
    ~SQLiteSelect();
    SQLiteSelect(const SQLiteSelect&) = delete;
    SQLiteSelect& operator=(const SQLiteSelect&) = delete;

    /// Binds `values` to the parameters 1, 2, ... in order.
    void bind(std::span<const SqlValue> values);
    /// Binds one value to parameter number `index`.
    void bind(int index, const SqlValue& value);

    /// True for a row, false when done; any other result raises database_error.
    bool step();

    int get_int(int column) const;
    std::int64_t get_int64(int column) const;
    double get_double(int column) const;
    /// NULL reads as the empty text.
    std::string get_text(int column) const;
    int get_type(int column) const;
    std::string get_name(int column) const;
    /// SQLite's own text of the name, valid until the statement is finalized; null when unknown.
    const char* column_name(int column) const;
    int column_count() const;
    /// The index of the result column `name`, or -1 when the result has none.
    int get_column_index(const std::string& name) const;
    /// The connection's slot of a kept statement; null for a statement of its own.
    void* keptSlot() const { return kept_; }

private:
    void prepare(const std::string& sql);

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    void* kept_ = nullptr;  // the connection's slot when the statement is one it keeps
    Database* owner_ = nullptr;
};

}  // namespace marrowdin
