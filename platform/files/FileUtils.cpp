/*
 * Finds files through an ordered list of folders, reads them whole, and replaces them in a way
 * that leaves the old content until the new is complete. Reads and existence checks resolve names
 * through fullPathForFilename, whereas writeToFile uses its path exactly as given. Folder strings
 * are stored with a trailing slash, which lets the other methods join names by plain
 * concatenation.
 */
#include "platform/files/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
// Pushes a file's (or folder's) data to the disk, so a power cut after the rename cannot leave an
// empty or short file under the final name.
bool syncToDisk(const fs::path& path, bool directory) {
    int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// An empty path stays empty, because adding a slash would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}
}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(withSlash(path)); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    if (name.front() == '/') return name;
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        std::error_code ec;
        // With an error code the check does not throw; a folder that cannot be examined counts as
        // no match and the search goes on.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    // Never the working directory ("dev/zero" must not turn into /dev/zero when run from "/"):
    // where the first search path would hold it, so the caller fails to open it and names it.
    return searchPaths_.empty() ? std::string() : searchPaths_.front() + name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(fullPathForFilename(path), ec);
}

std::optional<std::string> FileUtils::getDataFromFile(const std::string& path) const {
    std::ifstream in(fullPathForFilename(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only a real read error discards the data. An
    // empty file gives an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return data;
}

bool FileUtils::writeToFile(const std::string& data, const std::string& path) const {
    if (writeFails_ && writeFails_(path)) {
        PLATFORM_LOG_ERROR("FileUtils: cannot write %s (no space left)", path.c_str());
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    // The error is not examined here: if the folder is still missing, opening the temporary file
    // fails and is reported.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::random_device rd;
    // The temporary file sits beside the target, since a rename cannot cross file systems. The
    // random suffix keeps separate writers from sharing one name.
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(rd());
    {
        // The inner block closes the stream before the file is synced and measured.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            PLATFORM_LOG_ERROR("FileUtils: cannot write %s", temp.c_str());
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        // Flushing first pushes buffered bytes out, so a full disk shows up in this check and not
        // in the destructor, which would hide it.
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            PLATFORM_LOG_ERROR("FileUtils: short write to %s", temp.c_str());
            return false;
        }
    }
    // Evaluated left to right, so ec already holds the outcome of file_size when it is tested. The
    // sync must come before the rename, or the final name could point to data not yet on disk.
    if (!syncToDisk(temp, false) || fs::file_size(temp, ec) != data.size() || ec) {
        fs::remove(temp, ec);
        PLATFORM_LOG_ERROR("FileUtils: cannot complete the write of %s", path.c_str());
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        PLATFORM_LOG_ERROR("FileUtils: cannot move a new file into place at %s", path.c_str());
        return false;
    }
    // Makes the rename itself durable. The new file is already in place, so a failure here does
    // not change the result.
    syncToDisk(target.has_parent_path() ? target.parent_path() : fs::path("."), true);
    return true;
}

void FileUtils::setApplicationName(const std::string& name) { applicationName_ = name; }

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = withSlash(path); }

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_;
    if (dir.empty()) {
        // Only absolute values are accepted; an empty or relative one falls through to HOME, and
        // then to the temporary folder.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
            dir = withSlash(xdg) + applicationName_ + "/";
        } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
            dir = withSlash(home) + ".local/share/" + applicationName_ + "/";
        } else {
            dir = withSlash(fs::temp_directory_path().string()) + applicationName_ + "/";
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace platform
