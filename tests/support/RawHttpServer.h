#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// \brief A minimal HTTP listener on 127.0.0.1 for client tests: it records each request's exact
/// bytes and answers with whatever bytes the test chooses, late or not at all.
///
/// Connections are served one after another. The destructor stops it, cutting any pending delay.
class RawHttpServer {
public:
    struct Reply {
        std::string bytes;  // written as they are (a whole HTTP response, or garbage)
        int delayMs = 0;    // wait before answering
    };
    using Responder = std::function<Reply(const std::string& request)>;

    explicit RawHttpServer(Responder responder);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> requests() const;

    /// A complete 200 reply with a JSON body.
    static std::string ok(const std::string& body, int status = 200);

private:
    void run();
    bool waitStopped(int ms);

    Responder responder_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testsupport
