#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// The source and build folders of this checkout, as CMake saw them.
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();
/// The built asset folders (<build>/assets, holding resources-small and resources-large).
std::filesystem::path assetsDir();

/// \brief A fresh, empty folder under the system's temporary folder, removed again on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "alchemy-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
