#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace servertest {

/// The whole file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// \brief The built development server as a child process on a free loopback port.
///
/// It is started with "--port 0", and the port is read from its first line of output. The
/// destructor stops it with SIGTERM and waits for it.
class ServerProcess {
public:
    /// `dataDir` is the server's folder; its log goes to `dataDir`/server.log.
    explicit ServerProcess(const std::string& dataDir, const std::vector<std::string>& extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    /// Stops it now; the exit status (0 for a clean stop).
    int stop();

    /// Runs the server binary once with `args` (the admin commands); its exit status and output.
    static int run(const std::vector<std::string>& args, std::string* output = nullptr);
    static std::string binary();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace servertest
