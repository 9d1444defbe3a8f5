#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

/// \brief The command line: serve, or (with "add-present") add one present and exit.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8630;
    std::string dataDir;
    std::string appVersion;
    std::uint64_t maxBackupBytes = 32ull * 1024 * 1024;
    bool quiet = false;

    bool addPresent = false;
    std::string presentUser;  // display id; empty: every account
    std::int64_t presentItem = 0;
    std::int64_t presentNum = 1;
    std::string presentTitle;
    std::int64_t presentExpiresIn = 0;  // seconds; 0: never

    /// Empty with an error text in `error` when the line is wrong.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace gameserver
