/*
 * Picks the asset folder: the one installed relative to the running executable if it holds
 * "resources-small", otherwise the build's default.
 */
#include "AssetLocation.h"

#include <filesystem>
#include <system_error>

#ifndef ALCHEMY_DEFAULT_ASSETS_DIR
#define ALCHEMY_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef ALCHEMY_INSTALLED_ASSETS_DIR
#define ALCHEMY_INSTALLED_ASSETS_DIR "../share/alchemy/assets"
#endif

namespace fs = std::filesystem;

namespace AssetLocation {

std::string resolve(const std::string& executable, const std::string& fallback) {
    std::error_code ec;
    if (!executable.empty()) {
        // With the default macro, /usr/bin/alchemy gives /usr/bin/../share/alchemy/assets,
        // returned as /usr/share/alchemy/assets.
        const fs::path installed = fs::path(executable).parent_path() / ALCHEMY_INSTALLED_ASSETS_DIR;
        if (fs::is_directory(installed / "resources-small", ec)) return installed.lexically_normal().string();
    }
    return fallback;
}

std::string defaultDir() {
    std::error_code ec;
    // The executable itself, links resolved: a link to it elsewhere still finds its own assets.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link becomes an empty path, which resolve answers with the fallback.
    return resolve(ec ? std::string() : self.string(), ALCHEMY_DEFAULT_ASSETS_DIR);
}

}  // namespace AssetLocation
