#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gameserver {

/// \brief The game's API over HTTP: register, login, version, presents, invites, pay reports, backups.
///
/// Every reply is a JSON object {"result": 0, "data": {...}}; a refused request has "result" 1 and
/// "data/message". Requests that act for an account need the "x-user-id" and "x-user-token" headers
/// of a login. Tokens are compared by digest in constant time and never written to the log.
class GameServer {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::string appVersion;
        std::size_t maxBackupBytes = 32 * 1024 * 1024;
        bool quiet = false;
    };

    explicit GameServer(Options options);
    ~GameServer();

    /// Binds `host`:`port` (0 picks a free port); returns the port, or -1.
    int bind(const std::string& host, int port);
    /// Serves until `stop`.
    void listen();
    void stop();

    Store& store() { return *store_; }

private:
    void routes();
    std::optional<Store::Account> authenticate(const httplib::Request& request);
    void log(const std::string& line) const;

    Options options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace gameserver
