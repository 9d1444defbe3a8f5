#pragma once

namespace util {

/// \brief Connects the screens that start their tutorial scripts through a seam (the city over the
/// bus, the world map and its preparation window through their hooks) to the script runner.
class ScriptHookups {
public:
    /// Installs the connections; the hooks other parts installed before are kept.
    static void install();
};

}  // namespace util
