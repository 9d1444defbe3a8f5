/*
 * Serves canned HTTP replies on the loopback interface from one background thread and records the
 * requests it gets. The constructor opens the port and starts the thread, which accepts a
 * connection, reads one request, asks the responder for a reply, sends it and closes. Connections
 * are handled one after another, so a delayed reply holds up the next client. The mutex guards the
 * list of requests and the stop signal; waits on sockets are cut into short polls so that the
 * destructor isn't kept waiting.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
std::string readRequest(int fd, const std::atomic<bool>& stop) {
    std::string data;
    // Stays at npos until the blank line has arrived and the full length is known.
    std::size_t expected = std::string::npos;
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[65536];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // The client closed or failed; what has arrived so far is returned.
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        const std::size_t headEnd = data.find("\r\n\r\n");
        if (headEnd == std::string::npos) continue;
        if (expected == std::string::npos) {
            std::size_t length = 0;
            const std::string head = data.substr(0, headEnd);
            for (std::size_t at = 0; at < head.size();) {
                std::size_t eol = head.find("\r\n", at);
                if (eol == std::string::npos) eol = head.size();
                const std::string line = head.substr(at, eol - at);
                // The header name with its colon is 15 characters and matches in either case;
                // strtoul() skips the space after it. Without such a line the body length is 0.
                if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0)
                    length = std::strtoul(line.c_str() + 15, nullptr, 10);
                at = eol + 2;
            }
            // With a head of 100 bytes and a body of 20, the request is complete at 100 + 4 + 20 =
            // 124 bytes.
            expected = headEnd + 4 + length;
        }
        if (data.size() >= expected) break;
    }
    return data;
}

}  // namespace

RawHttpServer::RawHttpServer(Responder responder) : responder_(std::move(responder)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() reads back below.
    address.sin_port = 0;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind");
    socklen_t size = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once.
    thread_ = std::thread([this] { run(); });
}

RawHttpServer::~RawHttpServer() {
    {
        // Changing the flag under the lock keeps the wake-up from falling between the check and
        // the sleep in waitStopped().
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    // The thread still polls the listening socket, so it has to end before the socket is closed.
    thread_.join();
    close(listenFd_);
}

std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string RawHttpServer::ok(const std::string& body, int status) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

bool RawHttpServer::waitStopped(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True as soon as the server is stopping, false when the full time has passed.
    return stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void RawHttpServer::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        const std::string request = readRequest(fd, stop_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        // Called without the lock, so a responder may call requests() and find the current request
        // in it.
        const Reply reply = responder_(request);
        if (reply.delayMs > 0 && waitStopped(reply.delayMs)) {
            close(fd);
            break;
        }
        std::size_t sent = 0;
        while (sent < reply.bytes.size()) {
            // send() may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL
            // turns a client that has gone away into an error instead of a SIGPIPE that would end
            // the test process.
            const ssize_t n = send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        close(fd);
    }
}

}  // namespace testsupport
