/*
 * Builds a keyed SQLite file from a schema, folders of tab-separated tables and an optional folder
 * of Lua scripts. The schema runs first, and the column types read back from it decide how each
 * field is converted and bound. The position of each loaded key and each update statement is
 * remembered, so duplicates and failing statements can be reported at their source. Update
 * statements are tried last, on a separate in-memory database. Errors travel as exceptions to the
 * build method, which removes the unfinished file and passes them on.
 */
#include "DatabaseBuilder.h"

#include "TsvTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace content {

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SourceError(file.string(), 0, "cannot read the file");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Table and column names cannot be bound as parameters, so they are quoted into the SQL text. An
// inner quote is doubled: a"b becomes "a""b".
std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    return out + "\"";
}

std::size_t lineOfOffset(const std::string& text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

/// Owns a connection; closing happens on every path out of the build.
struct Connection {
    // sqlite3_close refuses to close while prepared statements remain. A Statement on this
    // connection must therefore be destroyed first, which holds when it is declared later or in an
    // inner scope.
    sqlite3* db = nullptr;
    ~Connection() {
        if (db != nullptr) {
            sqlite3_close(db);
        }
    }
};

/// Owns a prepared statement.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() {
        if (stmt != nullptr) {
            sqlite3_finalize(stmt);
        }
    }
};

void exec(sqlite3* db, const std::string& sql, const std::string& file, std::size_t line) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before it is freed, because SQLite allocated it and the exception
        // outlives it. Freeing a null pointer does nothing.
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw SourceError(file, line, text);
    }
}

/// Runs a multi-statement SQL text one statement at a time so errors carry their line.
void execScript(sqlite3* db, const std::string& sql, const std::string& file, std::size_t firstLine,
                const std::string& context) {
    const char* begin = sql.c_str();
    const char* cursor = begin;
    while (*cursor != '\0') {
        Statement st;
        const char* tail = nullptr;
        // firstLine is the line of offset 0, hence the minus one: with firstLine 1 and two line
        // breaks before the cursor, 1 + 3 - 1 gives 3.
        std::size_t line = firstLine + lineOfOffset(sql, static_cast<std::size_t>(cursor - begin)) - 1;
        if (sqlite3_prepare_v2(db, cursor, -1, &st.stmt, &tail) != SQLITE_OK) {
            throw SourceError(file, line, context + sqlite3_errmsg(db));
        }
        // Preparing succeeds with a null statement when only blanks or comments are left, as after
        // the last semicolon; there is nothing to step then.
        if (st.stmt != nullptr) {
            int rc = SQLITE_ROW;
            // A statement may return rows. They are discarded, but stepping goes on until it is
            // done, so that it runs to its end and late errors show.
            while (rc == SQLITE_ROW) {
                rc = sqlite3_step(st.stmt);
            }
            if (rc != SQLITE_DONE) {
                throw SourceError(file, line, context + sqlite3_errmsg(db));
            }
        }
        // Without progress the loop would prepare the same text for ever.
        if (tail == nullptr || tail == cursor) {
            break;
        }
        cursor = tail;
    }
}

bool isScriptKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

// Looks only at the folder itself, not at subfolders. The files are sorted so that rows are
// inserted in the same order on every run.
std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder, const std::string& ext) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error code form returns false for a missing path instead of throwing, so the caller gets
    // a SourceError that names the folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        throw SourceError(folder.string(), 0, "not a folder");
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ext) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

DatabaseBuilder::DatabaseBuilder(std::filesystem::path schema, std::filesystem::path output)
    : schema_(std::move(schema)), output_(std::move(output)) {}

DatabaseBuilder::~DatabaseBuilder() = default;

void DatabaseBuilder::addDataFolder(const std::filesystem::path& folder) { dataFolders_.push_back(folder); }

void DatabaseBuilder::setScriptFolder(const std::filesystem::path& folder) { scriptFolder_ = folder; }

void DatabaseBuilder::setPlayerSchema(const std::filesystem::path& schema) { playerSchema_ = schema; }

// Returns the number of table rows plus scripts loaded; rows the schema itself inserts are not
// counted.
std::size_t DatabaseBuilder::build(const std::string& passphrase) {
    // Written beside the target and renamed at the end, so an interrupted or failed build never
    // leaves a file that looks finished.
    std::filesystem::path temp = output_;
    // Appends to the whole name, so "game.db" becomes "game.db.partial" in the same folder and the
    // final rename need not cross file systems.
    temp += ".partial";
    std::error_code ec;
    // A leftover from an interrupted run would be opened as an existing database. Having nothing
    // to remove is fine, so the error code is ignored.
    std::filesystem::remove(temp, ec);
    if (output_.has_parent_path()) {
        std::filesystem::create_directories(output_.parent_path(), ec);
    }
    std::size_t rows = 0;
    try {
        {
            // This inner block closes the connection before the rename below; some platforms
            // refuse to rename an open file.
            Connection conn;
            if (sqlite3_open(temp.string().c_str(), &conn.db) != SQLITE_OK) {
                throw SourceError(output_.string(), 0, std::string("cannot create the file: ") + sqlite3_errmsg(conn.db));
            }
            // The key has to be set before the first statement touches the database, so nothing
            // may run between opening and this call.
            if (sqlite3_key(conn.db, passphrase.data(), static_cast<int>(passphrase.size())) != SQLITE_OK) {
                throw SourceError(output_.string(), 0, "the database could not be keyed");
            }
            runSchema(conn.db, schema_);
            readTables(conn.db);
            // One transaction spans all files and scripts; otherwise SQLite would commit after
            // each insert, which is far slower.
            exec(conn.db, "BEGIN TRANSACTION;", output_.string(), 0);
            for (const auto& folder : dataFolders_) {
                for (const auto& file : filesWithExtension(folder, ".tsv")) {
                    rows += loadTsv(conn.db, file);
                }
            }
            if (!scriptFolder_.empty()) {
                rows += loadScripts(conn.db);
            }
            exec(conn.db, "COMMIT TRANSACTION;", output_.string(), 0);
            if (!playerSchema_.empty()) {
                // Comes after the load because it reads the update_sql rows back from the
                // database. A failure here still discards the whole file.
                checkUpdateSql(conn.db);
            }
        }
        std::filesystem::rename(temp, output_);
    } catch (...) {
        // Unwinding has already closed the connection, so the file can be deleted. The error code
        // form keeps a failed removal from replacing the original exception.
        std::filesystem::remove(temp, ec);
        throw;
    }
    return rows;
}

void DatabaseBuilder::runSchema(sqlite3* db, const std::filesystem::path& schema) {
    execScript(db, readFile(schema), schema.string(), 1, "");
}

// Must follow runSchema, since it asks the new database which tables and columns exist. loadTsv
// and loadScripts rely on the resulting map.
void DatabaseBuilder::readTables(sqlite3* db) {
    tables_.clear();
    Statement list;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name;",
                       -1, &list.stmt, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(list.stmt) == SQLITE_ROW) {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.stmt, 0)));
    }
    for (const auto& name : names) {
        Statement info;
        std::string sql = "PRAGMA table_info(" + quoteIdentifier(name) + ");";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &info.stmt, nullptr);
        std::vector<Column> columns;
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            Column c;
            // In a table_info row, column 1 is the name and column 2 the declared type.
            c.name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
            const unsigned char* type = sqlite3_column_text(info.stmt, 2);
            c.type = type != nullptr ? reinterpret_cast<const char*>(type) : "";
            // loadTsv compares types with upper-case words, so a column declared "integer" must
            // arrive as "INTEGER". Other spellings, such as "INT", are bound as text there.
            std::transform(c.type.begin(), c.type.end(), c.type.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
            columns.push_back(c);
        }
        tables_[name] = columns;
    }
}

std::size_t DatabaseBuilder::loadTsv(sqlite3* db, const std::filesystem::path& file) {
    TsvTable tsv = TsvTable::load(file);
    std::string stem = file.filename().string();
    // The table name ends at the first dot, so several files such as "item.tsv" and
    // "item.extra.tsv" can fill one table.
    std::string tableName = stem.substr(0, stem.find('.'));
    auto found = tables_.find(tableName);
    if (found == tables_.end()) {
        // The lookup is case-sensitive. A name that differs only in case, such as "script" for
        // "Script", gets the right spelling in the error.
        std::string hint;
        for (const auto& [name, cols] : tables_) {
            if (name.size() == tableName.size() &&
                std::equal(name.begin(), name.end(), tableName.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                })) {
                hint = " (the table is spelled \"" + name + "\")";
            }
        }
        throw SourceError(file.string(), 0, "no table \"" + tableName + "\" in the schema" + hint);
    }
    const std::vector<Column>& schemaColumns = found->second;
    // Targets follow the order of the file's header, not the schema's. The pointers stay valid
    // because tables_ does not change during the load.
    std::vector<const Column*> targets;
    for (const std::string& name : tsv.columns()) {
        auto col = std::find_if(schemaColumns.begin(), schemaColumns.end(),
                                [&](const Column& c) { return c.name == name; });
        if (col == schemaColumns.end()) {
            throw SourceError(file.string(), tsv.headerLine(), "table \"" + tableName + "\" has no column \"" + name + "\"");
        }
        targets.push_back(&*col);
    }
    // For columns a and b of table t this gives INSERT INTO "t" ("a", "b") VALUES (?, ?); and
    // columns the file leaves out take their schema defaults.
    std::string sql = "INSERT INTO " + quoteIdentifier(tableName) + " (";
    std::string values;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        sql += (i ? ", " : "") + quoteIdentifier(targets[i]->name);
        values += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + values + ");";
    Statement insert;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert.stmt, nullptr) != SQLITE_OK) {
        throw SourceError(file.string(), tsv.headerLine(), sqlite3_errmsg(db));
    }
    for (const auto& row : tsv.rows()) {
        // One prepared statement serves all rows. It must be reset before new values can be bound,
        // and a reset alone would keep the old bindings.
        sqlite3_reset(insert.stmt);
        sqlite3_clear_bindings(insert.stmt);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const std::string& value = row.fields[i];
            const Column& col = *targets[i];
            // SQLite numbers parameters from 1, while the fields count from 0.
            int index = static_cast<int>(i + 1);
            if (col.type == "INTEGER") {
                long long n = 0;
                // An empty field is not a number, so it stops the build instead of becoming 0 or
                // NULL. In a text column it is stored as empty text.
                if (!parseInteger(value, n)) {
                    throw SourceError(file.string(), row.line,
                                      "column \"" + col.name + "\": \"" + value + "\" is not an integer");
                }
                sqlite3_bind_int64(insert.stmt, index, n);
            } else if (col.type == "REAL") {
                double d = 0;
                if (!parseReal(value, d)) {
                    throw SourceError(file.string(), row.line,
                                      "column \"" + col.name + "\": \"" + value + "\" is not a number");
                }
                sqlite3_bind_double(insert.stmt, index, d);
            } else {
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
                sqlite3_bind_text(insert.stmt, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
        }
        Location where{file.string(), row.line};
        // Runs before the insert, so a repeated key is reported with both places. A file for these
        // tables must have a "key" column, or field() throws.
        if (tableName == "system_text" || tableName == "Script") {
            checkUnique(tableName, "key", tsv.field(row, "key"), where);
        }
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
            throw SourceError(file.string(), row.line, sqlite3_errmsg(db));
        }
        // Has to directly follow the insert, as the next one changes the last row id.
        // checkUpdateSql looks the place up by the id column, so the two must be the same number.
        if (tableName == "update_sql") {
            updateSqlRows_[sqlite3_last_insert_rowid(db)] = where;
        }
    }
    return tsv.rows().size();
}

std::size_t DatabaseBuilder::loadScripts(sqlite3* db) {
    if (tables_.find("Script") == tables_.end()) {
        throw SourceError(scriptFolder_.string(), 0, "the schema has no \"Script\" table");
    }
    Statement insert;
    sqlite3_prepare_v2(db, "INSERT INTO Script (\"key\", \"data\") VALUES (?, ?);", -1, &insert.stmt, nullptr);
    std::size_t count = 0;
    for (const auto& file : filesWithExtension(scriptFolder_, ".lua")) {
        // Only the last extension is dropped: "intro.lua" gives "intro", while "intro.old.lua"
        // gives "intro.old" and is refused for its dot.
        std::string key = file.stem().string();
        if (!isScriptKey(key)) {
            throw SourceError(file.string(), 0, "a script file name may hold only letters, digits and \"_\"");
        }
        // Shares its records with loadTsv, so a script file also clashes with a Script row of the
        // same key from a table file.
        checkUnique("Script", "key", key, {file.string(), 1});
        std::string data = readFile(file);
        sqlite3_reset(insert.stmt);
        sqlite3_bind_text(insert.stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 2, data.c_str(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
            throw SourceError(file.string(), 1, sqlite3_errmsg(db));
        }
        ++count;
    }
    return count;
}

void DatabaseBuilder::checkUnique(const std::string& table, const std::string& column, const std::string& value,
                                  const Location& where) {
    // The game takes the first row of a key, so a second row would be silently unreachable.
    std::string id = table + "." + column + "=" + value;
    // emplace leaves an existing entry alone and returns it, so the error can name the first
    // definition, for example under the id "Script.key=intro".
    auto [it, inserted] = uniqueSeen_.emplace(id, where);
    if (!inserted) {
        throw SourceError(where.file, where.line,
                          table + " " + column + " \"" + value + "\" is already defined at " + it->second.file + ":" +
                              std::to_string(it->second.line));
    }
}

void DatabaseBuilder::checkUpdateSql(sqlite3* db) {
    // The statements run on players' databases at start-up; one that fails there would stop the
    // upgrade for every player, so each is tried here on an empty template first.
    Connection trial;
    sqlite3_open(":memory:", &trial.db);
    runSchema(trial.db, playerSchema_);
    Statement rows;
    // The statements run in id order on one trial database without a reset between them, so a
    // later one sees what the earlier ones changed.
    sqlite3_prepare_v2(db, "SELECT id, sql FROM update_sql ORDER BY id;", -1, &rows.stmt, nullptr);
    while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
        long long id = sqlite3_column_int64(rows.stmt, 0);
        const unsigned char* text = sqlite3_column_text(rows.stmt, 1);
        std::string sql = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        // A row that did not come from a table file has no recorded place and is reported against
        // the output file.
        Location where = updateSqlRows_.count(id) ? updateSqlRows_[id] : Location{output_.string(), 0};
        execScript(trial.db, sql, where.file, where.line, "update_sql " + std::to_string(id) + " fails on the player template: ");
    }
}

}  // namespace content
