#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ProcessRun.h"

namespace testsupport {

using HostRun = ProcessRun;

/// Starts the desktop host as a person would, without a shell, its output appended to `log`, and
/// returns at once: the process id, or -1 when it could not start (for tests that stop it).
int startHost(const std::vector<std::string>& args, const std::filesystem::path& log);

/// The desktop host run to its end.
HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& log);

}  // namespace testsupport
