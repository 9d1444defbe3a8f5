#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// \brief Asset look-up through search paths, whole-file reads and writes, and the writable folder.
///
/// Relative names are looked up in each search path in order, and only there (never in the working
/// directory); an absolute path is used as it is.
/// The writable folder is per user ($XDG_DATA_HOME/<application>/ or ~/.local/share/<application>/)
/// unless the host sets another one; it is never the working directory. It always ends with '/'.
class FileUtils {
public:
    static FileUtils& shared();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of the first search-path match, or an absolute name unchanged. A name no
    /// search path holds is where the first search path would hold it (empty without search
    /// paths), never a name relative to the working directory.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    /// Whole-file read of a full path or a search-path name; empty when unreadable.
    std::optional<std::string> getDataFromFile(const std::string& path) const;
    /// Writes `data` to `path` through a temporary file renamed into place, so a reader never sees
    /// half a file; creates missing parent folders. False on failure.
    bool writeToFile(const std::string& data, const std::string& path) const;
    /// Tests stand in for a full disk: while set, a write whose target path `fails` accepts
    /// leaves nothing behind and returns false, as a write that ran out of space would.
    void setWriteFailure(std::function<bool(const std::string& path)> fails) { writeFails_ = std::move(fails); }

    /// The folder name used under the per-user data folder (set by the host at start-up).
    void setApplicationName(const std::string& name);
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

private:
    std::vector<std::string> searchPaths_;
    std::string applicationName_ = "platform-app";
    std::string writablePath_;
    std::function<bool(const std::string&)> writeFails_;
};

}  // namespace platform
