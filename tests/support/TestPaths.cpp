#include "TestPaths.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {

std::filesystem::path sourceDir() { return ALCHEMY_SOURCE_DIR; }
std::filesystem::path binaryDir() { return ALCHEMY_BINARY_DIR; }
std::filesystem::path assetsDir() { return binaryDir() / "assets"; }

TempDir::TempDir(const std::string& prefix) {
    // std::random_device, not lrand48: the game's draws rely on the generator's untouched default state.
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("TempDir: could not create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
