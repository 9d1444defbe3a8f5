#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct HostRun {
    int status = -1;  // exit status, -1 when it could not start or was killed
    std::string output;
};

/// The desktop host as a person starts it, without a shell; its output goes to `log`.
HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& log);

}  // namespace testsupport
