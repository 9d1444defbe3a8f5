/*
 * Turns a record's columns into one UPDATE statement and runs it against a single row. Each column
 * passed through operator& reaches add, which appends "column=?N" to the text and stores the value
 * at the matching position. commitRow then appends the WHERE clause, binds the id and the stored
 * values, and steps the statement once. Text and values must grow together, since a parameter
 * number is worked out from the position alone.
 */
#include "Mapping/UpdateBean.h"

#include <sqlite3.h>

#include <cctype>
#include <set>
#include <stdexcept>

#include "Mapping/Database.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/database_error.h"

namespace marrowdin {

namespace {

// Column values count up from 100 while the id stays at 99, so no number of columns can reach the
// id's parameter.
constexpr int kFirstParameter = 100;
constexpr int kIdParameter = 99;

/// Column names that are SQL keywords (the dialogue table has an "index") must be quoted.
bool isKeyword(std::string name) {
    static const std::set<std::string> keywords = {
        "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
        "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK",
        "COLLATE", "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED",
        "DELETE", "DESC", "DETACH", "DISTINCT", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT",
        "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL", "FOR", "FOREIGN", "FROM", "FULL", "GLOB", "GROUP",
        "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED", "INITIALLY", "INNER",
        "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LEFT", "LIKE",
        "LIMIT", "MATCH", "NATURAL", "NO", "NOT", "NOTNULL", "NULL", "OF", "OFFSET", "ON", "OR",
        "ORDER", "OUTER", "PLAN", "PRAGMA", "PRIMARY", "QUERY", "RAISE", "RECURSIVE", "REFERENCES",
        "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RIGHT", "ROLLBACK", "ROW",
        "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TO", "TRANSACTION",
        "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL",
        "WHEN", "WHERE", "WITH", "WITHOUT"};
    // The set holds upper-case words, so "index" must become "INDEX" to match. The cast keeps a
    // negative char out of toupper, where it would be undefined behaviour.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return keywords.count(name) != 0;
}

}  // namespace

UpdateBean& UpdateBean::add(const char* column, SqlValue value) {
    if (values_.empty()) {
        sql_ = "UPDATE " + table_ + " SET ";
    } else {
        sql_ += ", ";
    }
    if (isKeyword(column)) {
        sql_ += std::string("\"") + column + "\"";
    } else {
        sql_ += column;
    }
    // The size is read before the value is pushed, so the first column gets ?100 and the third
    // ?102, the numbers commitRow binds.
    sql_ += "=?" + std::to_string(kFirstParameter + static_cast<int>(values_.size()));
    values_.push_back(std::move(value));
    return *this;
}

std::string UpdateBean::statement() const {
    return sql_ + " WHERE id=?" + std::to_string(kIdParameter) + ";";
}

void UpdateBean::commitRow(Database& db, std::int64_t id) {
    if (values_.empty()) throw std::logic_error("UpdateVisitor: commit row, but no row started");
    const std::string sql = statement();
    db.notifyStatement(sql);
    SQLiteSelect update(db, sql);
    update.bind(kIdParameter, SqlValue{id});
    for (std::size_t i = 0; i < values_.size(); ++i)
        update.bind(kFirstParameter + static_cast<int>(i), values_[i]);
    // This UPDATE returns no rows, so a step that reports one is treated as a failure.
    if (update.step()) throw database_error(sqlite3_errmsg(db.handle()));
    // An UPDATE that matched no row would otherwise look like a successful save.
    if (sqlite3_changes(db.handle()) == 0) throw std::runtime_error("rowid mismatch");
}

}  // namespace marrowdin
