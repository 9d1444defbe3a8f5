#include "TestPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace {

// Fixtures shared by a whole test program are often never destroyed, so their folders are also
// removed when the program exits. Only by the process that made them: a forked child that exits
// must not take its parent's folders with it.
struct LiveTempDirs {
    std::mutex mutex;
    std::set<std::filesystem::path> paths;
    pid_t owner = getpid();
};

LiveTempDirs& liveTempDirs() {
    static auto* live = new LiveTempDirs;  // outlives every static destructor
    return *live;
}

void removeLiveTempDirsAtExit() {
    auto& live = liveTempDirs();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (getpid() != live.owner) return;
    for (const auto& path : live.paths) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    live.paths.clear();
}

void remember(const std::filesystem::path& path) {
    static const bool registered = std::atexit(removeLiveTempDirsAtExit) == 0;
    (void)registered;
    auto& live = liveTempDirs();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.paths.insert(path);
}

void forget(const std::filesystem::path& path) {
    auto& live = liveTempDirs();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.paths.erase(path);
}

}  // namespace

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
            remember(path_);
            return;
        }
    }
    throw std::runtime_error("TempDir: could not create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    forget(path_);
}

}  // namespace testsupport
