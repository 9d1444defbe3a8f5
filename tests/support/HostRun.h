#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct HostRun {
    int status = -1;  // exit status, -1 when it could not start or was killed
    std::string output;
};

/// Starts the desktop host as a person would, without a shell, its output appended to `log`;
/// the process id, or -1 when it could not start.
int startHost(const std::vector<std::string>& args, const std::filesystem::path& log);

/// The desktop host run to its end, its output (written to `log`) returned.
HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& log);

}  // namespace testsupport
