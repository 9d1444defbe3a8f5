#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "Model/_User.h"
#include "platform/files/FileUtils.h"

namespace bench {

/// Points the game at the built assets and at a new writable folder of its own (named after the
/// bench), and makes the player's record there: every run starts as a new player.
inline void useFreshPlayer(const std::string& name) {
    std::random_device random;
    const std::filesystem::path writable =
        std::filesystem::temp_directory_path() / ("alchemy-bench-" + name + "-" + std::to_string(random()));
    std::filesystem::create_directories(writable);
    platform::FileUtils::shared().setSearchPaths({std::string(ALCHEMY_BINARY_DIR) + "/assets/resources-small/"});
    platform::FileUtils::shared().setWritablePath(writable.string() + "/");
    model::_User::checkAndCreate();
}

}  // namespace bench
