#include "Mapping/Database.h"

#include <sqlite3.h>

#include <BuildSettings.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

namespace marrowdin {

namespace {

bool mentionsRollback(const std::string& sql) {
    std::string upper(sql);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("ROLLBACK") != std::string::npos;
}

}  // namespace

namespace {
// Statements kept per connection; beyond this the least recently used idle one is finalized, so
// conditions formatted with changing numbers cannot grow the cache without end.
constexpr std::size_t kKeptStatements = 128;
}  // namespace

Database::Database(const std::string& path, Locking locking) : path_(path) {
    std::cout << "Database open: " << path << std::endl;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    connection_.reset(raw, [](sqlite3* db) { sqlite3_close(db); });
    if (rc != SQLITE_OK) {
        throw database_error(std::string("database error: ") +
                             (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    const char* passphrase = settings::kDatabasePassphrase;
    if (sqlite3_key(raw, passphrase, static_cast<int>(std::strlen(passphrase))) != SQLITE_OK)
        throw database_error(std::string("database error: ") + sqlite3_errmsg(raw));

    // Without an active codec the key is silently ignored and the file would be plain.
    bool codecActive = false;
    {
        SQLiteSelect version(raw, "PRAGMA cipher_version;");
        codecActive = version.step() && !version.get_text(0).empty();
    }
    if (!codecActive)
        throw database_error("database error: the encryption codec is not active, refusing " + path);
    // Before the first read, which takes the lock.
    if (locking == Locking::Exclusive) dbExecQuery("PRAGMA locking_mode = EXCLUSIVE;");

    // A wrong passphrase shows only at the first read of the file.
    try {
        SQLiteSelect probe(raw, "SELECT count(*) FROM sqlite_master;");
        probe.step();
    } catch (const database_error& error) {
        throw database_error(std::string("database error: ") + error.what());
    }
    // Committed changes must survive a crash: rollback journal (the default) with full syncs.
    dbExecQuery("PRAGMA synchronous = FULL;");
    // The journals of savepoints (one per inserted record) stay in memory instead of temporary
    // files; the rollback journal, which makes commits durable, is not affected.
    dbExecQuery("PRAGMA temp_store = MEMORY;");
}

// Kept statements go first: a connection with statements left open cannot close.
Database::~Database() {
    for (auto& [sql, kept] : statements_) sqlite3_finalize(kept.statement);
}

void* Database::borrowStatement(const std::string& sql, sqlite3_stmt*& statement) {
    auto it = statements_.find(sql);
    if (it != statements_.end() && it->second.lent) return nullptr;
    if (it == statements_.end()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(handle(), sql.c_str(), static_cast<int>(sql.size()), &prepared, nullptr) !=
            SQLITE_OK) {
            std::string message = sqlite3_errmsg(handle());
            sqlite3_finalize(prepared);
            throw database_error(message);
        }
        if (prepared == nullptr) throw database_error("not an SQL statement: " + sql);
        if (statements_.size() >= kKeptStatements) {
            auto oldest = statements_.end();
            for (auto e = statements_.begin(); e != statements_.end(); ++e)
                if (!e->second.lent && (oldest == statements_.end() || e->second.lastUse < oldest->second.lastUse))
                    oldest = e;
            if (oldest != statements_.end()) {
                sqlite3_finalize(oldest->second.statement);
                statements_.erase(oldest);
            }
        }
        it = statements_.emplace(sql, KeptStatement{}).first;
        it->second.statement = prepared;
        it->second.parameters = sqlite3_bind_parameter_count(prepared);
    }
    it->second.lent = true;
    it->second.lastUse = ++uses_;
    statement = it->second.statement;
    return &it->second;
}

const LoadBean::Columns& Database::columnsOf(const SQLiteSelect& select, LoadBean::Columns& own) {
    auto* kept = static_cast<KeptStatement*>(select.keptSlot());
    if (!kept) return own = LoadBean::Columns(select);
    // A change by another connection shows at least in the count.
    if (!kept->columnsRead || kept->columns.size() != static_cast<std::size_t>(select.column_count())) {
        kept->columns = LoadBean::Columns(select);
        kept->columnsRead = true;
    }
    return kept->columns;
}

void Database::returnStatement(void* slot) {
    auto* kept = static_cast<KeptStatement*>(slot);
    sqlite3_reset(kept->statement);
    if (kept->parameters > 0) sqlite3_clear_bindings(kept->statement);
    kept->lent = false;
}

void Database::runStatement(const std::string& sql, const SqlValues& parameters) {
    notifyStatement(sql);
    const bool wasInTransaction = inTransaction();
    try {
        SQLiteSelect statement(*this, sql);
        statement.bind(parameters);
        while (statement.step()) {
        }
    } catch (const database_error&) {
        // SQLite may have rolled the transaction back by itself (a full disk, for example).
        if (wasInTransaction && !inTransaction()) transactionEnded(false);
        throw;
    }
    if (wasInTransaction && !inTransaction()) transactionEnded(!mentionsRollback(sql));
}

void Database::dbExecQuery(const std::string& sql) {
    notifyStatement(sql);
    // It may change a table: kept statements are prepared again by SQLite, their columns by us.
    for (auto& [text, kept] : statements_) kept.columnsRead = false;
    const bool wasInTransaction = inTransaction();
    char* error = nullptr;
    const int rc = sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(handle());
        sqlite3_free(error);
        // SQLite may have rolled the transaction back by itself (a full disk, for example).
        if (wasInTransaction && !inTransaction()) transactionEnded(false);
        throw database_error(message);
    }
    if (wasInTransaction && !inTransaction()) transactionEnded(!mentionsRollback(sql));
}

void Database::releaseLocks() {
    if (inTransaction()) return;
    dbExecQuery("PRAGMA locking_mode = NORMAL;");
    SQLiteSelect touch(handle(), "SELECT count(*) FROM sqlite_master;");
    touch.step();
}

int Database::countRows(const std::string& sql, const SqlValues& parameters) {
    notifyStatement(sql);
    SQLiteSelect select(*this, sql);
    select.bind(parameters);
    return select.step() ? select.get_int(0) : 0;
}

std::int64_t Database::allocId(const std::string& table) {
    runStatement("INSERT INTO " + table + " (id) VALUES (NULL);");
    return sqlite3_last_insert_rowid(handle());
}

void Database::dbDeleteRows(const std::string& table, const std::string& column, std::int64_t id) {
    runStatement("DELETE FROM " + table + " WHERE " + column + "=?;", SqlValues{SqlValue{id}});
}

bool Database::inTransaction() const { return sqlite3_get_autocommit(handle()) == 0; }

void Database::afterCommit(std::function<void()> action) {
    if (inTransaction()) {
        afterCommit_.push_back(std::move(action));
    } else {
        action();
    }
}

void Database::onRollbackRestore(std::function<void()> restore, const void* recordClass,
                                 std::int64_t id, bool saved) {
    if (recordClass != nullptr && !touchedInTransaction_.emplace(recordClass, id, saved).second) return;
    rollbackRestores_.push_back(std::move(restore));
}

void Database::reloadLiveRecords() { RegistryBase::reloadAll(*this); }

void Database::setStatementObserver(std::function<void(const std::string&)> observer) {
    observer_ = std::move(observer);
}

void Database::notifyStatement(const std::string& sql) const {
    if (observer_) observer_(sql);
}

void Database::transactionEnded(bool committed) {
    auto actions = std::move(afterCommit_);
    auto restores = std::move(rollbackRestores_);
    afterCommit_.clear();
    rollbackRestores_.clear();
    touchedInTransaction_.clear();
    if (committed) {
        for (auto& action : actions) action();
        return;
    }
    // Newest first, so a record inserted, saved and destroyed in one transaction ends as before it.
    for (auto it = restores.rbegin(); it != restores.rend(); ++it) (*it)();
}

}  // namespace marrowdin
