/*
 * Runs the built desktop host with given arguments, either left running in the background or
 * waited for through ProcessRun. Both ways build the same command line, with the host's path in
 * front.
 */
#include "HostRun.h"

#include <fcntl.h>
#include <spawn.h>

#include "TestPaths.h"

extern char** environ;

namespace testsupport {

namespace {
std::vector<std::string> hostCommand(const std::vector<std::string>& args) {
    std::vector<std::string> all = {(binaryDir() / "host/alchemy").string()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}
}  // namespace

int startHost(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<std::string> all = hostCommand(args);
    std::vector<char*> argv;
    // The pointers refer to the strings in the vector above, which must stay unchanged until the
    // spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn() returns an error number instead of setting pid. On success the child is the
    // caller's to stop and to collect with waitpid().
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& log) {
    return ProcessRun::run(hostCommand(args), log);
}

}  // namespace testsupport
