#pragma once

#include <functional>

namespace marrowdin {

class Database;

/// \brief "BEGIN TRANSACTION;" on construction; "COMMIT TRANSACTION;" by commit(), otherwise
/// "ROLLBACK TRANSACTION;" (explicitly or when the scope is left by an exception), so no failure
/// leaves the connection inside a dead transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }

    /// Runs `body` inside a transaction: commits when it returns true, rolls back when it returns
    /// false or throws (the exception goes on). Returns what `body` returned.
    static bool run(Database& db, const std::function<bool()>& body);

private:
    Database& db_;
    bool open_ = false;
};

}  // namespace marrowdin
