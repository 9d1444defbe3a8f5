/*
 * Starts a built tool with posix_spawn, waits for it to end, and returns its exit status with what
 * it wrote to the error file.
 */
#include "ToolRun.h"

#include "TestPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace contenttest {

ToolRun ToolRun::run(const std::string& tool, const std::vector<std::string>& args, const std::filesystem::path& errorFile) {
    std::vector<std::string> all = {(testsupport::binaryDir() / tool).string()};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer to the strings in all, which must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ToolRun result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // The error file is read only after this wait, so the tool has finished writing it.
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

}  // namespace contenttest
