/*
 * Runs the game server from the command line, or adds one present to its store and exits. Options
 * are parsed first; then the stop signals are blocked before the server object or a thread exists,
 * so that later threads inherit the mask. In serving mode the main thread stays in listen() while
 * a second thread waits for a signal and calls stop(). The exit status is 2 for bad options, 1 for
 * a failure while running and 0 otherwise.
 */
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include <BuildSettings.h>

#include "GameServer.h"
#include "ServerOptions.h"

namespace {

// With no user named, userId stays 0, which addresses the present to every account. A named user
// who does not exist ends the call with 1 before anything is stored.
int addPresent(gameserver::GameServer& server, const gameserver::ServerOptions& options) {
    std::int64_t userId = 0;
    if (!options.presentUser.empty()) {
        auto account = server.store().findAccount(options.presentUser);
        if (!account) {
            std::fprintf(stderr, "alchemy-server: no account %s\n", options.presentUser.c_str());
            return 1;
        }
        userId = account->rowId;
    }
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The option is a duration and the store wants a point in time: at now = 1000, 60 gives 1060.
    // Zero or less gives 0, which means the present never expires.
    const std::int64_t expireAt = options.presentExpiresIn > 0 ? now + options.presentExpiresIn : 0;
    const std::int64_t id =
        server.store().addPresent(userId, options.presentItem, options.presentNum, options.presentTitle, now, expireAt);
    std::printf("present %lld added\n", static_cast<long long>(id));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = gameserver::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "alchemy-server: %s\n%s", error.c_str(), gameserver::ServerOptions::usage());
        return 2;
    }
    // Stop signals are taken by one thread, so the server shuts down cleanly from outside the handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // sigwait() needs these signals blocked, and a thread takes its mask from the one that starts
    // it. Done later, a signal could reach another thread and end the process by default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up during a reply would otherwise end the process; with the signal
    // ignored the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        gameserver::GameServer::Options serverOptions;
        serverOptions.dataDir = options->dataDir;
        serverOptions.appVersion = options->appVersion.empty() ? settings::kAppVersion : options->appVersion;
        serverOptions.maxBackupBytes = options->maxBackupBytes;
        serverOptions.quiet = options->quiet;
        gameserver::GameServer server(serverOptions);
        // Returns before bind(), so adding a present needs no free port.
        if (options->addPresent) return addPresent(server, *options);

        const int port = server.bind(options->host, options->port);
        if (port < 0) {
            std::fprintf(stderr, "alchemy-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
            return 1;
        }
        std::printf("alchemy-server: listening on http://%s:%d/\n", options->host.c_str(), port);
        // Output to a pipe or file is buffered in blocks, and listen() keeps this thread busy, so
        // without the flush a waiting script might not see the line.
        std::fflush(stdout);
        // stop() runs here on an ordinary thread, where locks and allocation are allowed, unlike
        // in a signal handler. The mask is copied, the server is borrowed, so the thread must be
        // joined before the server goes out of scope.
        std::thread waiter([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        server.listen();
        // listen() also ends when the socket fails; wake the waiter so it can be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "alchemy-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
