#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contenttest {

/// \brief The outcome of running one of the built content tools.
struct ToolRun {
    int status = -1;     // exit status, -1 when it could not start or was killed
    std::string errors;  // what it wrote to stderr

    /// Runs a tool from the build folder ("tools/db-builder/db-builder") directly, without a shell.
    static ToolRun run(const std::string& tool, const std::vector<std::string>& args, const std::filesystem::path& errorFile);
};

}  // namespace contenttest
