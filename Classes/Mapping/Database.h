#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Mapping/AssignId.h"
#include "Mapping/ColumnValues.h"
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
/// A rollback (through Transaction or a plain "ROLLBACK TRANSACTION;") puts back the records the
/// transaction saved, inserted or destroyed, so a change that was rolled back can never be saved
/// later by accident; records it only read take the stored values again where memory holds no
/// unsaved change, and records it did not touch are left alone. A query that returns a live record
/// never drops its unsaved changes: columns changed in memory keep their values, the others take
/// the stored ones.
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
    /// Registers how to put a record back if the open transaction rolls back (run newest first).
    /// Reads and saves name their record class, row and kind, so each registers once per transaction.
    void onRollbackRestore(std::function<void()> restore, const void* recordClass = nullptr,
                           std::int64_t id = -1, bool saved = false);
    /// Makes every live record of this connection read its row again, dropping unsaved changes;
    /// records whose row is gone become deleted. For rows changed behind the records' back with
    /// plain SQL (a reset of the player data).
    void reloadLiveRecords();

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
    friend class bean_ptr;
    template <class T>
    friend class Registry;
    friend class Transaction;

    /// Reads row `id` of T's table into `object`; false when the row does not exist.
    template <class T>
    bool reloadRecord(std::int64_t id, T& object);
    /// Gives a query's freshly read values to a live record without losing its unsaved changes.
    template <class T>
    static void refreshRecord(real_bean<T>& bean, std::unique_ptr<T> loaded);
    /// After a rollback: the record reads its row again, keeping its unsaved changes unless
    /// `force`; without a row it becomes deleted and leaves the registry. False when the row is gone.
    template <class T>
    bool restoreStored(real_bean<T>* bean, bool force);
    /// The same for row `id`, if a handle still holds its record (a freed record has nothing to
    /// put back, and the restore must not keep it alive with whatever it held unsaved).
    template <class T>
    void restoreStored(std::int64_t id, bool force) {
        if (real_bean<T>* bean = Registry<T>::instance().find(bean_key{this, id})) restoreStored(bean, force);
    }
    /// Registers the rollback restore of a record read or saved in the open transaction.
    template <class T>
    void touched([[maybe_unused]] std::int64_t id, [[maybe_unused]] bool saved) {
        // View records hold aggregates, not rows of a table: there is nothing to read back.
        if constexpr (!requires { T::kViewRecord; }) {
            onRollbackRestore([this, id, saved]() { restoreStored<T>(id, saved); },
                              &Registry<T>::instance(), id, saved);
        }
    }
    void transactionEnded(bool committed);

    std::string path_;
    std::shared_ptr<sqlite3> connection_;
    std::function<void(const std::string&)> observer_;
    std::vector<std::function<void()>> afterCommit_;
    std::vector<std::function<void()>> rollbackRestores_;
    std::set<std::tuple<const void*, std::int64_t, bool>> touchedInTransaction_;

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
        if (!bean->deleted) refreshRecord(*bean, std::move(loaded));
        // What this read saw may be rolled back.
        if (inTransaction()) touched<T>(found.get_id(), false);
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
    bean->stored = ColumnValues::of(*owned);
    bean->object = std::move(owned);
    Registry<T>::instance().insert(bean.get());
    // A rolled-back insert leaves the registry, so its id can be handed out again.
    if (inTransaction()) onRollbackRestore([this, id = key.id]() { restoreStored<T>(id, true); });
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
void Database::refreshRecord(real_bean<T>& bean, std::unique_ptr<T> loaded) {
    SqlValues fresh = ColumnValues::of(*loaded);
    if (bean.object && bean.stored.size() == fresh.size()) {
        SqlValues current = ColumnValues::of(*bean.object);
        bool unsaved = false;
        SqlValues merged = fresh;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (current[i] == bean.stored[i]) continue;
            merged[i] = std::move(current[i]);
            unsaved = true;
        }
        if (unsaved) ColumnValues::assign(*loaded, merged);
    }
    if (bean.object) {
        *bean.object = std::move(*loaded);
    } else {
        bean.object = std::move(loaded);
    }
    bean.stored = std::move(fresh);
}

template <class T>
bool Database::restoreStored(real_bean<T>* bean, bool force) {
    if (bean->deleted || bean->key.id == -1) return false;
    auto stored = std::make_unique<T>();
    if (reloadRecord(bean->key.id, *stored)) {
        if (force) bean->stored.clear();
        refreshRecord(*bean, std::move(stored));
        return true;
    }
    Registry<T>::instance().forget(bean);
    bean->object.reset();
    bean->stored.clear();
    bean->deleted = true;
    bean->key.id = -1;
    return false;
}

template <class T>
void Registry<T>::reload(Database& db) {
    // View records hold aggregates, not rows of a table: there is nothing to read back.
    if constexpr (requires { T::kViewRecord; }) {
        return;
    } else {
        std::vector<real_bean<T>*> live;
        for (const auto& entry : beans_) {
            if (entry.first.db == &db && entry.second->object) live.push_back(entry.second);
        }
        for (real_bean<T>* bean : live) db.restoreStored(bean, true);
    }
}

template <class T>
void bean_ptr<T>::save() {
    if (bean_ == nullptr || bean_->deleted || !bean_->object) return;
    Database* db = bean_->key.db;
    // Registered first: a save that fails half-way is put back as well.
    if (db->inTransaction()) db->touched<T>(bean_->key.id, true);
    db->dbUpdate(bean_->key, *bean_->object);
    bean_->stored = ColumnValues::of(*bean_->object);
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
            Registry<T>::instance().insert(bean);
            db->restoreStored(bean, true);
        });
    }
}

}  // namespace marrowdin
