/*
 * Runs HTTP transfers on a worker thread and delivers their outcome on the main thread. Sending
 * copies the request into a Job for the worker and keeps the callback in inFlight_ under the same
 * id. The worker loop turns the Job into a Transfer, and the finished Transfer into a Result in
 * done_. The notifier then gets the main thread to dispatch, which pairs each Result with its
 * callback by id. The queues, the notifier and the stop flag cross threads under mutex_, which is
 * released before a notifier or callback runs.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <utility>
#include <vector>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// A full copy of the request, so the worker never touches the HttpRequest. Limits are copied too,
// so changing a timeout affects later sends only.
struct HttpClient::Job {
    std::uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::Post;
    std::string url;
    std::vector<std::string> headers;
    std::string data;
    std::vector<HttpRequest::Part> parts;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxResponseSize = 0;
};

// Carries just the id back; the callback and the other request details stay on the main thread in
// inFlight_.
struct HttpClient::Result {
    std::uint64_t id = 0;
    bool succeed = false;
    long code = 0;
    std::string data;
    std::string error;
};

// Owns what libcurl points into while it works: body, headers, parts and error buffer. It lives on
// the heap, so those addresses hold when its unique_ptr moves into the active map. Take its easy
// handle off the multi handle before destroying it.
struct HttpClient::Transfer {
    std::unique_ptr<Job> job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::string body;
    // Tells the size limit apart from other write errors, which libcurl reports with the same
    // status.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // Cuts the worker's poll short; without it the join below could wait up to a second.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The worker uses multi_ until it returns, so the join has to come before the cleanup.
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::setNotifier(Notifier notifier) {
    std::lock_guard<std::mutex> lock(mutex_);
    notifier_ = std::move(notifier);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto job = std::make_unique<Job>();
    job->id = nextId_++;
    job->type = request->getRequestType();
    job->url = request->getUrl();
    job->headers = request->getHeaders();
    job->data = request->getRequestData();
    job->parts = request->getParts();
    job->connectTimeoutMs = connectTimeoutMs_;
    job->totalTimeoutMs = totalTimeoutMs_;
    job->maxResponseSize = maxResponseSize_;
    // Registered before the job is queued, so a Result always finds its entry.
    inFlight_.emplace(job->id, Pending{request->getRequestType(), request->getUrl(), request->getHeaders(),
                                       request->getTag(), request->getResponseCallback()});
    if (fakeTransport_) {
        FakeReply reply = fakeTransport_(request);
        auto result = std::make_unique<Result>();
        result->id = job->id;
        // As with a real transfer, the status must be 2xx too: a reply with code 404 fails even if
        // its succeed flag is true.
        result->succeed = reply.succeed && reply.code >= 200 && reply.code < 300;
        result->code = reply.code;
        result->data = std::move(reply.data);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(result));
        }
        // Here the notifier runs on the calling thread, as no worker is involved.
        notify();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    startWorker();
    // The worker may be sleeping in its poll; this makes it pick up the job at once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::startWorker() {
    // The thread starts with the first real request; later calls find it joinable and do nothing.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void HttpClient::notify() {
    Notifier notifier;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied so that it is called without the lock: a notifier that dispatches directly would
        // otherwise deadlock on mutex_.
        notifier = notifier_;
    }
    if (notifier) {
        notifier();
    } else {
        Director::getInstance().getScheduler().performInMainThread([this] { dispatchResponses(); });
    }
}

int HttpClient::dispatchResponses() {
    std::deque<std::unique_ptr<Result>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole batch, so callbacks run unlocked and may send again. Results that arrive
        // meanwhile wait for the next dispatch.
        done.swap(done_);
    }
    int count = 0;
    for (auto& result : done) {
        auto found = inFlight_.find(result->id);
        if (found == inFlight_.end()) continue;
        Pending pending = std::move(found->second);
        // Erased before the callback runs, so pendingCount no longer includes this request and a
        // nested send can change the map freely.
        inFlight_.erase(found);
        HttpRequest* request = HttpRequest::create();
        request->setRequestType(pending.type);
        request->setUrl(std::move(pending.url));
        request->setHeaders(std::move(pending.headers));
        request->setTag(std::move(pending.tag));
        HttpResponse* response = HttpResponse::create(request, result->succeed, result->code, std::move(result->data),
                                                      std::move(result->error));
        if (pending.callback) pending.callback(response);
        ++count;
    }
    return count;
}

void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    // Sets up one transfer and hands it to the multi handle. On false, a failed Result is already
    // in done_ and the caller must notify.
    auto start = [&](std::unique_ptr<Job> job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        Job& j = *transfer->job;
        CURL* easy = curl_easy_init();
        if (!easy) {
            auto result = std::make_unique<Result>();
            result->id = j.id;
            result->error = "cannot start a transfer";
            std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(result));
            return false;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, j.url.c_str());
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect therefore reaches the callback as a failure with its own code, such as 302.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, j.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, j.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        // The game's headers, in its order; "Expect:" keeps a large upload from waiting for a
        // 100-continue answer that a simple server never sends.
        for (const std::string& line : j.headers) transfer->headers = curl_slist_append(transfer->headers, line.c_str());
        if (j.type == HttpRequest::Type::Post) transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        // libcurl keeps the pointer and does not copy the list, so the Transfer frees it only at
        // its end.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (j.type == HttpRequest::Type::Get) {
            // A GET ignores any body or parts set on the request.
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (!j.parts.empty()) {
            // Parts take precedence: once there is one, the plain data is not sent.
            transfer->mime = curl_mime_init(easy);
            for (const HttpRequest::Part& part : j.parts) {
                curl_mimepart* p = curl_mime_addpart(transfer->mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
        } else {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes, which would otherwise end it
            // early.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.data.size()));
            // Not copied by libcurl; the bytes stay in the Job that the Transfer owns.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, j.data.data());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* t = static_cast<Transfer*>(user);
            const size_t bytes = size * count;
            // A body of exactly the limit passes. With a limit of 100 and 90 bytes held, a chunk
            // of 10 is kept and one of 11 aborts.
            if (t->body.size() + bytes > t->job->maxResponseSize) {
                t->tooLarge = true;
                return 0;  // fails the transfer
            }
            t->body.append(data, bytes);
            return bytes;
        });
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_multi_add_handle(multi, easy);
        active.emplace(easy, std::move(transfer));
        return true;
    };

    for (;;) {
        std::deque<std::unique_ptr<Job>> jobs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Queued and running requests are dropped on stop, without a Result or a callback.
            if (stop_) break;
            jobs.swap(queue_);
        }
        bool failedToStart = false;
        for (auto& job : jobs) failedToStart |= !start(std::move(job));
        // A transfer that never started yields no libcurl message, so its Result must be announced
        // here.
        if (failedToStart) notify();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool finished = false;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            auto found = active.find(easy);
            if (found == active.end()) continue;
            Transfer& t = *found->second;
            auto result = std::make_unique<Result>();
            result->id = t.job->id;
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            result->code = code;
            // Read the status now: the message is no longer valid once the handle is removed.
            const CURLcode status = message->data.result;
            result->succeed = status == CURLE_OK && code >= 200 && code < 300;
            // Checked first, so the caller sees this reason and not libcurl's general write error.
            if (t.tooLarge) {
                result->succeed = false;
                result->error = "reply too large";
            } else if (status != CURLE_OK) {
                result->error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(status);
            }
            // Moved out before the erase below destroys the Transfer. A failed transfer passes on
            // whatever part of the body arrived.
            result->data = std::move(t.body);
            curl_multi_remove_handle(multi, easy);
            active.erase(found);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.push_back(std::move(result));
            }
            finished = true;
        }
        // One notification covers all transfers finished in this round.
        if (finished) notify();
        // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent before
        // the poll begins still ends it, so a job queued just now is not delayed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before the map's destruction cleans them up.
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
}

}  // namespace platform
