/*
 * Launches the server binary through fork and exec, either as a long-running child or for a single
 * command. The long-running path reads a pipe until the port is known, then keeps only the pid and
 * port; stopping clears the pid, so a second stop does nothing. The one-shot path reads all output
 * before it reaps the child.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TestPaths.h"

namespace servertest {

namespace {

pid_t spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    std::vector<char*> argv;
    std::string binary = ServerProcess::binary();
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(stdoutFd, STDOUT_FILENO);
        if (stderrFd >= 0) dup2(stderrFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the waiter sees 127 as the exit status.
        _exit(127);
    }
    return pid;
}

}  // namespace

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ServerProcess::binary() { return (testsupport::binaryDir() / "server" / "alchemy-server").string(); }

ServerProcess::ServerProcess(const std::string& dataDir, const std::vector<std::string>& extraArgs) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const int log = open((dataDir + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<std::string> args = {"--port", "0", "--data", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = spawn(args, out[1], log);
    // With the parent's write end closed, a child that dies early gives end of file here instead
    // of the full poll timeout.
    close(out[1]);
    if (log >= 0) close(log);
    // The first line names the port; a server that says nothing within 10 s has failed.
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0) {
        // A constructor that throws gets no destructor call, so the child must be ended here.
        stop();
        throw std::runtime_error("the server did not start: " + line);
    }
}

ServerProcess::~ServerProcess() { stop(); }

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ServerProcess::run(const std::vector<std::string>& args, std::string* output) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = spawn(args, out[1], out[1]);
    close(out[1]);
    std::string text;
    char buffer[512];
    // Reading to the end before waitpid keeps a child with much output from blocking on a full
    // pipe.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace servertest
