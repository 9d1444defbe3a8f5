#pragma once

#include <filesystem>
#include <string>

namespace marrowdin {
class Database;
}

namespace datatest {

/// Master rows every data test relies on (levels, the player character, texts, upgrades).
inline constexpr int kLevelOnePower = 20;
inline constexpr int kLevelTwoPower = 22;
inline constexpr int kLevelTwoExp = 100;
inline constexpr const char* kPlayerName = "Lina";

/// Creates an encrypted database at `path` from a schema file of content/ (and extra SQL).
void buildDatabase(const std::filesystem::path& path, const std::string& schemaFile,
                   const std::string& extraSql = std::string());

/// \brief The process-wide assets and writable folder behind DataManager's shared connections,
/// made once per test process in a temporary folder.
class Environment {
public:
    static Environment& shared();

    const std::filesystem::path& assets() const { return assets_; }
    const std::filesystem::path& writable() const { return writable_; }
    /// Points the file utilities at this environment's folders again (a test may have moved them).
    void activate() const;

    marrowdin::Database& master() const;
    marrowdin::Database& player() const;

private:
    Environment();

    std::filesystem::path root_;
    std::filesystem::path assets_;
    std::filesystem::path writable_;
};

}  // namespace datatest
