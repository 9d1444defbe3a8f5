#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace gameserver {

/// \brief The server's SQLite database: accounts, presents, invites and pay reports.
///
/// Every statement binds its values; nothing from a request is ever part of SQL text. One mutex
/// serialises access, since the HTTP server answers on several threads.
class Store {
public:
    struct Account {
        std::int64_t rowId = 0;
        std::string displayId;
        std::string loginDigest;
        std::string accessDigest;
        std::string inviteId;
    };
    struct Present {
        std::int64_t id = 0;
        std::int64_t userId = 0;  // the account's row id; 0 for a present to everyone
        std::int64_t itemId = 0;
        std::int64_t num = 0;
        std::string title;
        std::int64_t createdAt = 0;
        std::int64_t expireAt = 0;  // 0: never
        std::int64_t receivedAt = 0;
    };

    /// Opens (creating) `path`; throws std::runtime_error when it cannot.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Account createAccount(const std::string& displayId, const std::string& loginDigest, const std::string& inviteId,
                          const std::string& os, const std::string& device, std::int64_t now);
    std::optional<Account> findAccount(const std::string& displayId);
    void setAccessDigest(std::int64_t rowId, const std::string& digest);

    /// Returns the new present's id; `userId` 0 sends it to every account.
    std::int64_t addPresent(std::int64_t userId, std::int64_t itemId, std::int64_t num, const std::string& title,
                            std::int64_t now, std::int64_t expireAt);
    /// Presents the account can still receive at `now`.
    std::vector<Present> listPresents(std::int64_t rowId, std::int64_t now);
    /// Marks one present received; empty when it is not the account's, expired or already received.
    std::optional<Present> receivePresent(std::int64_t rowId, std::int64_t presentId, std::int64_t now);

    enum class InviteResult { Ok, Unknown, Own, AlreadyUsed };
    InviteResult useInvite(std::int64_t rowId, const std::string& code, std::int64_t now);
    void addPayReport(std::int64_t rowId, int type, int num, std::int64_t now);
    int payReportCount(std::int64_t rowId);
    void recordBackup(std::int64_t rowId, std::int64_t size, std::int64_t now);

private:
    void exec(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace gameserver
