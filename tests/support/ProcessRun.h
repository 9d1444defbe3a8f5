#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// \brief The outcome of running a program the way a person would, without a shell.
struct ProcessRun {
    int status = -1;     // exit status, -1 when it could not start or was killed
    std::string output;  // what it wrote to stdout and stderr, interleaved

    /// Runs `argv[0]` (a path) with the rest as its arguments in `workingDir` (the test's own when
    /// empty); its output goes through `log`, which is kept for a look after a failure.
    static ProcessRun run(const std::vector<std::string>& argv, const std::filesystem::path& log,
                          const std::filesystem::path& workingDir = {});
};

}  // namespace testsupport
