/*
 * Ties a transaction to a scope: open_ is set once BEGIN succeeds, and after commit or rollback
 * clears it further calls do nothing.
 */
#include "Mapping/Transaction.h"

#include "Mapping/Database.h"
#include "platform/base/Log.h"

namespace marrowdin {

Transaction::Transaction(Database& db) : db_(db) {
    db_.dbExecQuery("BEGIN TRANSACTION;");
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        rollback();
    } catch (const std::exception& error) {
        PLATFORM_LOG_ERROR("Transaction: rollback failed: %s", error.what());
    }
}

void Transaction::commit() {
    if (!open_) return;
    db_.dbExecQuery("COMMIT TRANSACTION;");
    // Reached only if COMMIT did not throw; otherwise open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

void Transaction::rollback() {
    if (!open_) return;
    // Cleared first, so the destructor does not repeat a ROLLBACK that threw.
    open_ = false;
    // SQLite may already have ended it (some errors roll back by themselves).
    if (db_.inTransaction()) {
        db_.dbExecQuery("ROLLBACK TRANSACTION;");
    } else {
        db_.transactionEnded(false);
    }
}

bool Transaction::run(Database& db, const std::function<bool()>& body) {
    Transaction transaction(db);
    if (!body()) {
        transaction.rollback();
        return false;
    }
    transaction.commit();
    return true;
}

}  // namespace marrowdin
