#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/net/HttpRequest.h"

namespace platform {

/// \brief Performs HTTP requests on one worker thread and hands the responses back on the main thread.
///
/// `send` queues a request and returns at once. The worker drives every transfer through libcurl's
/// multi interface, so a slow server holds up no other request. A finished transfer is queued and
/// the main thread is poked (by default through the director's main-thread tasks, run once a frame);
/// `dispatchResponses` then calls the callbacks in the order the transfers finished. A poke lost to a
/// reset is harmless: the next one dispatches everything still queued.
///
/// https addresses are always verified (certificate and host name); only http and https are allowed,
/// redirects are not followed, and a reply body above the size limit fails the request.
class HttpClient {
public:
    /// The process-wide client; its worker stops and joins when the process ends.
    static HttpClient& getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Main thread only. The response's request is a copy without the body, made on delivery.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int milliseconds) { connectTimeoutMs_ = milliseconds; }
    /// The whole transfer, connection included.
    void setTimeoutForRead(int milliseconds) { totalTimeoutMs_ = milliseconds; }
    int getTimeoutForConnect() const { return connectTimeoutMs_; }
    int getTimeoutForRead() const { return totalTimeoutMs_; }
    void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }

    using Notifier = std::function<void()>;
    /// Called on the worker thread after a transfer finished; it must arrange for
    /// `dispatchResponses` to run on the main thread. An empty notifier restores the default.
    void setNotifier(Notifier notifier);

    /// A stand-in for the network (headless runs, tests): when set, `send` hands each request to it
    /// and queues its answer as if the transfer had finished; nothing goes out.
    struct FakeReply {
        bool succeed = true;
        long code = 200;
        std::string data;
    };
    using FakeTransport = std::function<FakeReply(HttpRequest*)>;
    void setFakeTransport(FakeTransport transport) { fakeTransport_ = std::move(transport); }

    /// Main thread: runs the callbacks of every finished transfer, oldest first; returns how many ran.
    int dispatchResponses();
    /// Requests sent whose callbacks have not run yet.
    std::size_t pendingCount() const { return inFlight_.size(); }

private:
    struct Job;
    struct Result;
    struct Transfer;

    void startWorker();
    void run();
    void notify();

    int connectTimeoutMs_ = 10000;
    int totalTimeoutMs_ = 30000;
    std::size_t maxResponseSize_ = 4 * 1024 * 1024;

    // What a response needs of its request. No platform object is held while a transfer runs, so
    // a request in flight never counts as a live object between frames.
    struct Pending {
        HttpRequest::Type type = HttpRequest::Type::Post;
        std::string url;
        std::vector<std::string> headers;
        std::string tag;
        HttpRequest::Callback callback;
    };

    // Main thread only.
    FakeTransport fakeTransport_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Pending> inFlight_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::deque<std::unique_ptr<Result>> done_;
    Notifier notifier_;
    bool stop_ = false;

    void* multi_ = nullptr;  // CURLM*, used by the worker (and curl_multi_wakeup from anywhere)
    std::thread worker_;
};

}  // namespace platform
