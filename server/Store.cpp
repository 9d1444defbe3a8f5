/*
 * Keeps accounts, presents, invite uses, pay reports and backup records in one SQLite database.
 * The constructor opens the connection and creates absent tables; each later method takes mutex_,
 * prepares a Statement, binds, steps and copies results out before the lock is released. The mutex
 * is not recursive, so a public method that takes it must not call another one that does. SQLite
 * errors surface as std::runtime_error.
 */
#include "Store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace gameserver {

namespace {

// Runs at each start, and IF NOT EXISTS leaves present tables as they are, so a column added here
// does not reach an existing database. Automatic row ids start at 1, which leaves user_id 0 free
// to mean every account; expire_at 0 means no expiry. The primary keys carry rules as well: one
// receipt per present and account, one invite use per account, one backup record per account.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS account (
  id INTEGER PRIMARY KEY,
  display_id TEXT NOT NULL UNIQUE,
  login_digest TEXT NOT NULL,
  access_digest TEXT NOT NULL DEFAULT '',
  invite_id TEXT NOT NULL UNIQUE,
  os TEXT NOT NULL DEFAULT '',
  device TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS present (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL DEFAULT 0,
  item_id INTEGER NOT NULL,
  num INTEGER NOT NULL,
  title TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expire_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS present_received (
  present_id INTEGER NOT NULL,
  account_id INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  PRIMARY KEY (present_id, account_id)
);
CREATE TABLE IF NOT EXISTS invite_use (
  account_id INTEGER PRIMARY KEY,
  inviter_id INTEGER NOT NULL,
  used_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS pay_report (
  id INTEGER PRIMARY KEY,
  account_id INTEGER NOT NULL,
  type INTEGER NOT NULL,
  num INTEGER NOT NULL,
  reported_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS backup (
  account_id INTEGER PRIMARY KEY,
  size INTEGER NOT NULL,
  saved_at INTEGER NOT NULL
);
)SQL";

/// One prepared statement with bound values; finalised on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // On failure SQLite leaves stmt_ null, so nothing leaks although the destructor does not
        // run after a throwing constructor.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the result columns read below count from 0. Returning *this
    // allows the calls to be chained.
    Statement& bind(int index, std::int64_t value) {
        if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail();
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string need not outlive the
        // call.
        if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
        return *this;
    }
    /// True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Covers broken constraints, such as a duplicate key, and a database still locked after
        // the busy timeout.
        fail();
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        // The text is fetched before its size because sqlite3_column_text may convert the value,
        // and the byte count must be that of the converted form. NULL is returned as an empty
        // string.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    [[noreturn]] void fail() { throw std::runtime_error(sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

Store::Store(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // sqlite3_open usually hands back a handle even when it fails. The message is copied from
        // it before it is closed, and the handle is null only when memory ran out.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // Waits up to five seconds for a lock held by another connection, such as a second process,
    // before a statement fails.
    sqlite3_busy_timeout(db_, 5000);
    exec(kSchema);
}

Store::~Store() { sqlite3_close(db_); }

void Store::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the text, so it is copied before being freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

Store::Account Store::createAccount(const std::string& displayId, const std::string& loginDigest,
                                    const std::string& inviteId, const std::string& os, const std::string& device,
                                    std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement insert(db_,
                     "INSERT INTO account (display_id, login_digest, invite_id, os, device, created_at) "
                     "VALUES (?, ?, ?, ?, ?, ?);");
    insert.bind(1, displayId).bind(2, loginDigest).bind(3, inviteId).bind(4, os).bind(5, device).bind(6, now);
    insert.step();
    Account account;
    // The last row id belongs to the connection, which all threads share; the lock keeps another
    // insert from slipping in between.
    account.rowId = sqlite3_last_insert_rowid(db_);
    account.displayId = displayId;
    account.loginDigest = loginDigest;
    account.inviteId = inviteId;
    return account;
}

std::optional<Store::Account> Store::findAccount(const std::string& displayId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(db_, "SELECT id, display_id, login_digest, access_digest, invite_id FROM account WHERE display_id = ?;");
    query.bind(1, displayId);
    if (!query.step()) return std::nullopt;
    Account account;
    account.rowId = query.integer(0);
    account.displayId = query.text(1);
    account.loginDigest = query.text(2);
    account.accessDigest = query.text(3);
    account.inviteId = query.text(4);
    return account;
}

// An unknown rowId matches no row and passes without an error.
void Store::setAccessDigest(std::int64_t rowId, const std::string& digest) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement update(db_, "UPDATE account SET access_digest = ? WHERE id = ?;");
    update.bind(1, digest).bind(2, rowId);
    update.step();
}

std::int64_t Store::addPresent(std::int64_t userId, std::int64_t itemId, std::int64_t num, const std::string& title,
                               std::int64_t now, std::int64_t expireAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement insert(db_,
                     "INSERT INTO present (user_id, item_id, num, title, created_at, expire_at) VALUES (?, ?, ?, ?, ?, ?);");
    insert.bind(1, userId).bind(2, itemId).bind(3, num).bind(4, title).bind(5, now).bind(6, expireAt);
    insert.step();
    return sqlite3_last_insert_rowid(db_);
}

namespace {
// A present is open when it is addressed to the account or to everyone, has not expired and has no
// receipt from this account. With expire_at 1000 it is still open at 999 and gone at 1000. The
// text ends inside the WHERE clause without a semicolon, so callers can append a condition or an
// order. ?1 is bound once and used twice.
constexpr const char* kOpenPresents =
    "SELECT p.id, p.user_id, p.item_id, p.num, p.title, p.created_at, p.expire_at FROM present p "
    "WHERE (p.user_id = 0 OR p.user_id = ?1) AND (p.expire_at = 0 OR p.expire_at > ?2) "
    "AND NOT EXISTS (SELECT 1 FROM present_received r WHERE r.present_id = p.id AND r.account_id = ?1)";

// The indexes follow the column order of kOpenPresents; change both together.
Store::Present readPresent(const Statement& row) {
    Store::Present present;
    present.id = row.integer(0);
    present.userId = row.integer(1);
    present.itemId = row.integer(2);
    present.num = row.integer(3);
    present.title = row.text(4);
    present.createdAt = row.integer(5);
    present.expireAt = row.integer(6);
    return present;
}
}  // namespace

std::vector<Store::Present> Store::listPresents(std::int64_t rowId, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The joined string is a temporary, which is enough because the statement is compiled within
    // this line.
    Statement query(db_, (std::string(kOpenPresents) + " ORDER BY p.id;").c_str());
    query.bind(1, rowId).bind(2, now);
    std::vector<Present> presents;
    while (query.step()) presents.push_back(readPresent(query));
    return presents;
}

std::optional<Store::Present> Store::receivePresent(std::int64_t rowId, std::int64_t presentId, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reusing the listing's filter means a present can be received only if it would be listed at
    // that moment.
    Statement query(db_, (std::string(kOpenPresents) + " AND p.id = ?3;").c_str());
    query.bind(1, rowId).bind(2, now).bind(3, presentId);
    if (!query.step()) return std::nullopt;
    Present present = readPresent(query);
    // This receipt closes the present for this account only, so one sent to everyone stays open
    // for the others.
    Statement mark(db_, "INSERT INTO present_received (present_id, account_id, received_at) VALUES (?, ?, ?);");
    mark.bind(1, presentId).bind(2, rowId).bind(3, now);
    mark.step();
    present.receivedAt = now;
    return present;
}

// The checks run in a fixed order: unknown code, own code, then already used, so an account that
// has used a code still hears "unknown" for a wrong one. The lock spans the checks and the insert,
// so two requests on this Store cannot both pass.
Store::InviteResult Store::useInvite(std::int64_t rowId, const std::string& code, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement inviter(db_, "SELECT id FROM account WHERE invite_id = ?;");
    inviter.bind(1, code);
    if (!inviter.step()) return InviteResult::Unknown;
    const std::int64_t inviterId = inviter.integer(0);
    if (inviterId == rowId) return InviteResult::Own;
    Statement used(db_, "SELECT 1 FROM invite_use WHERE account_id = ?;");
    used.bind(1, rowId);
    if (used.step()) return InviteResult::AlreadyUsed;
    Statement insert(db_, "INSERT INTO invite_use (account_id, inviter_id, used_at) VALUES (?, ?, ?);");
    insert.bind(1, rowId).bind(2, inviterId).bind(3, now);
    insert.step();
    return InviteResult::Ok;
}

void Store::addPayReport(std::int64_t rowId, int type, int num, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reports are appended without looking for duplicates, so the same report sent twice counts as
    // two.
    Statement insert(db_, "INSERT INTO pay_report (account_id, type, num, reported_at) VALUES (?, ?, ?, ?);");
    insert.bind(1, rowId).bind(2, type).bind(3, num).bind(4, now);
    insert.step();
}

int Store::payReportCount(std::int64_t rowId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement query(db_, "SELECT COUNT(*) FROM pay_report WHERE account_id = ?;");
    query.bind(1, rowId);
    // COUNT(*) yields a row even when nothing matches, so the result of step needs no check.
    query.step();
    return static_cast<int>(query.integer(0));
}

void Store::recordBackup(std::int64_t rowId, std::int64_t size, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // account_id is the primary key, so a newer backup replaces the account's earlier record.
    Statement upsert(db_, "INSERT OR REPLACE INTO backup (account_id, size, saved_at) VALUES (?, ?, ?);");
    upsert.bind(1, rowId).bind(2, size).bind(3, now);
    upsert.step();
}

}  // namespace gameserver
