/*
 * Runs a program to its end and collects its exit status and output. The child writes to a log
 * file, which is read back once the child is gone; a pipe would have to be drained while it runs.
 */
#include "ProcessRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace testsupport {

ProcessRun ProcessRun::run(const std::vector<std::string>& args, const std::filesystem::path& log,
                           const std::filesystem::path& workingDir) {
    ProcessRun result;
    // Nothing to run: the status stays -1 and the log isn't touched.
    if (args.empty()) return result;
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both streams share one open file and its position, so neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Actions run in order, so a relative log path is resolved before the directory changes.
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An exit with 3 gives 3; death by a signal gives -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

}  // namespace testsupport
