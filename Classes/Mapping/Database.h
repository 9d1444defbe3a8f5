#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "Mapping/AssignId.h"
#include "Mapping/KillChildren.h"
#include "Mapping/LoadBean.h"
#include "Mapping/Registry.h"
#include "Mapping/SQLiteSelect.h"
#include "Mapping/SqlValue.h"
#include "Mapping/UpdateBean.h"
#include "Mapping/bean_ptr.h"
#include "Mapping/database_error.h"

struct sqlite3;

namespace marrowdin {

/// \brief One open, keyed SQLCipher connection and the record operations over it.
///
/// A rollback (through Transaction or a plain "ROLLBACK TRANSACTION;") makes every identity-mapped
/// record of this connection read its stored values again, so a change that was rolled back, or
/// made in memory before the failure, can never be saved later by accident.
class Database {
public:
    /// Exclusive: the connection keeps the file locked from its first read (from its first write,
    /// for other readers) until it closes, so no statement pays the lock's system calls. For a
    /// file that one process owns.
    enum class Locking { Normal, Exclusive };

    /// Opens and keys the file with the build's passphrase, and refuses a connection on which the
    /// codec is not active (a plain file would be read and written unencrypted).
    explicit Database(const std::string& path, Locking locking = Locking::Normal);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs statements that return no rows.
    void dbExecQuery(const std::string& sql);
    /// Back to normal locking: the file's lock goes at once (normal locking takes effect at the
    /// next access, made here); nothing while a transaction is open.
    void releaseLocks();

    /// The table name of record class T; each record class specialises it.
    template <class T>
    static const char* getClassName();

    template <class T>
    std::vector<bean_ptr<T>> findBeans(const std::string& where, const std::string& order,
                                       const SqlValues& parameters = {});
    template <class T>
    std::vector<bean_ptr<T>> findBeans(const std::string& sql, std::span<const SqlValue> parameters = {});
    template <class T>
    bean_ptr<T> loadBean(std::int64_t id);
    /// Inserts a row for `object`, takes ownership of it and returns its handle.
    template <class T>
    bean_ptr<T> manageBean(T* object);
    template <class T>
    bean_ptr<T> copyBean(const T& object) {
        return manageBean(new T(object));
    }
    template <class T>
    void dbUpdate(const bean_key& key, T& object);
    /// Number of rows a "SELECT count(*) ..." statement answers (0 when it answers none).
    int countRows(const std::string& sql, const SqlValues& parameters = {});

    std::int64_t allocId(const std::string& table);
    void dbDeleteRows(const std::string& table, const std::string& column, std::int64_t id);

    /// True between "BEGIN TRANSACTION;" and its COMMIT or ROLLBACK.
    bool inTransaction() const;
    /// Runs `action` once the open transaction has committed (dropped if it rolls back); at once
    /// when no transaction is open. Reports to the outside must not announce a change that never
    /// happened.
    void afterCommit(std::function<void()> action);
    /// Called by destroy(): brings a row destroyed inside the open transaction back if it rolls back.
    void onRollbackRestore(std::function<void()> restore);

    /// Every statement text the connection runs is passed to `observer` first (tests read them).
    void setStatementObserver(std::function<void(const std::string&)> observer);
    void notifyStatement(const std::string& sql) const;

    sqlite3* handle() const { return connection_.get(); }
    const std::string& getPath() const { return path_; }

    /// Lends the connection's prepared statement for `sql` (prepared on first use and kept) and
    /// returns its slot; null, lending nothing, while that statement is already lent (a query run
    /// while the same query steps). Use SQLiteSelect.
    void* borrowStatement(const std::string& sql, sqlite3_stmt*& statement);
    /// Resets and unbinds the statement of `slot` for the next borrower.
    void returnStatement(void* slot);
    /// Runs one statement that returns no rows through the kept statements. Statements that change
    /// the schema go through dbExecQuery, which makes kept statements read their columns again.
    void runStatement(const std::string& sql, const SqlValues& parameters = {});
    /// The result columns of `select`, read once per kept statement; for a statement of its own
    /// they are read into `own`.
    const LoadBean::Columns& columnsOf(const SQLiteSelect& select, LoadBean::Columns& own);

private:
    template <class T>
    friend class Registry;
    friend class Transaction;

    /// Reads row `id` of T's table into `object`; false when the row does not exist.
    template <class T>
    bool reloadRecord(std::int64_t id, T& object);
    void transactionEnded(bool committed);

    std::string path_;
    std::shared_ptr<sqlite3> connection_;
    std::function<void(const std::string&)> observer_;
    std::vector<std::function<void()>> afterCommit_;
    std::vector<std::function<void()>> rollbackRestores_;

    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        bool lent = false;
        std::uint64_t lastUse = 0;
        int parameters = 0;
        bool columnsRead = false;
        LoadBean::Columns columns;
    };
    std::unordered_map<std::string, KeptStatement> statements_;
    std::uint64_t uses_ = 0;
};

template <class T>
std::vector<bean_ptr<T>> Database::findBeans(const std::string& where, const std::string& order,
                                             const SqlValues& parameters) {
    std::string sql = std::string("SELECT * FROM ") + getClassName<T>();
    if (!where.empty()) sql += " WHERE " + where;
    if (!order.empty()) sql += " ORDER BY " + order;
    sql += ";";
    return findBeans<T>(sql, parameters);
}

template <class T>
std::vector<bean_ptr<T>> Database::findBeans(const std::string& sql, std::span<const SqlValue> parameters) {
    notifyStatement(sql);
    SQLiteSelect select(*this, sql);
    select.bind(parameters);
    std::vector<bean_ptr<T>> result;
    LoadBean::Columns own;
    const LoadBean::Columns* columns = nullptr;
    int idColumn = -1;
    while (select.step()) {
        if (idColumn < 0) {
            columns = &columnsOf(select, own);
            idColumn = columns->indexOf("id");
            if (idColumn < 0)
                throw database_error("id: column not found in SELECT query results");
        }
        bean_ptr<T> found = loadBean<T>(select.get_int64(idColumn));
        auto loaded = std::make_unique<T>();
        LoadBean loader(select, *columns);
        loaded->hibernate(loader);
        real_bean<T>* bean = found.bean();
        if (!bean->deleted) {
            if (bean->object) {
                *bean->object = std::move(*loaded);
            } else {
                bean->object = std::move(loaded);
            }
        }
        result.push_back(std::move(found));
    }
    return result;
}

template <class T>
bean_ptr<T> Database::loadBean(std::int64_t id) {
    return bean_ptr<T>(Registry<T>::instance().obtain(bean_key{this, id}));
}

template <class T>
bean_ptr<T> Database::manageBean(T* object) {
    std::unique_ptr<T> owned(object);
    // The id-allocating INSERT and the UPDATE of every column land together or not at all, so no
    // half-written row is ever left behind.
    runStatement("SAVEPOINT marrowdin_insert;");
    bean_key key{this, -1};
    try {
        key.id = allocId(getClassName<T>());
        if (Registry<T>::instance().find(key) != nullptr)
            throw std::logic_error("bean already exists");
        AssignId assign(key.id);
        owned->hibernate(assign);
        dbUpdate(key, *owned);
    } catch (...) {
        try {
            runStatement("ROLLBACK TO marrowdin_insert;");
            runStatement("RELEASE marrowdin_insert;");
        } catch (const database_error&) {
        }
        throw;
    }
    runStatement("RELEASE marrowdin_insert;");
    auto bean = std::make_unique<real_bean<T>>();
    bean->key = key;
    bean->object = std::move(owned);
    Registry<T>::instance().insert(bean.get());
    return bean_ptr<T>(bean.release());
}

template <class T>
void Database::dbUpdate(const bean_key& key, T& object) {
    KillChildren children;
    object.hibernate(children);
    UpdateBean update(getClassName<T>());
    object.hibernate(update);
    update.commitRow(*this, key.id);
}

template <class T>
bool Database::reloadRecord(std::int64_t id, T& object) {
    const std::string sql = std::string("SELECT * FROM ") + getClassName<T>() + " WHERE id=?;";
    notifyStatement(sql);
    SQLiteSelect select(*this, sql);
    select.bind(SqlValues{SqlValue{id}});
    if (!select.step()) return false;
    LoadBean::Columns own;
    const LoadBean::Columns& columns = columnsOf(select, own);
    T stored;
    LoadBean loader(select, columns);
    stored.hibernate(loader);
    object = std::move(stored);
    return true;
}

template <class T>
void Registry<T>::reload(Database& db) {
    // View records hold aggregates, not rows of a table: there is nothing to read back.
    if constexpr (requires { T::kViewRecord; }) {
        return;
    } else {
        for (auto it = beans_.begin(); it != beans_.end();) {
            real_bean<T>* bean = it->second;
            if (bean->key.db != &db || !bean->object || db.reloadRecord(bean->key.id, *bean->object)) {
                ++it;
                continue;
            }
            bean->deleted = true;
            bean->key.id = -1;
            bean->object.reset();
            it = beans_.erase(it);
        }
    }
}

template <class T>
void bean_ptr<T>::save() {
    if (bean_ == nullptr || bean_->deleted || !bean_->object) return;
    bean_->key.db->dbUpdate(bean_->key, *bean_->object);
}

template <class T>
void bean_ptr<T>::destroy() {
    if (bean_ == nullptr || bean_->deleted || bean_->key.id == -1) return;
    Database* db = bean_->key.db;
    const std::int64_t id = bean_->key.id;
    db->dbDeleteRows(Database::getClassName<T>(), "id", id);
    Registry<T>::instance().forget(bean_);
    bean_->object.reset();
    bean_->deleted = true;
    bean_->key.id = -1;
    if (db->inTransaction()) {
        db->onRollbackRestore([handle = *this, db, id]() {
            real_bean<T>* bean = handle.bean();
            const bean_key key{db, id};
            if (!bean->deleted || Registry<T>::instance().find(key) != nullptr) return;
            bean->deleted = false;
            bean->key = key;
            bean->object = std::make_unique<T>();
            Registry<T>::instance().insert(bean);
        });
    }
}

}  // namespace marrowdin
