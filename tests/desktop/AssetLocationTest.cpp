/*
 * Builds two install trees in a temporary folder and checks that the asset folder beside the
 * executable's bin folder is chosen only when it holds the small profile, and the given fallback
 * otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AssetLocation.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

TEST(AssetLocation, AnInstalledHostReadsTheAssetsBesideItsBinFolderElseTheFallback) {
    testsupport::TempDir dir("alchemy-assets");
    const fs::path installed = dir.path() / "prefix", bare = dir.path() / "bare";
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share/alchemy/assets/resources-small");
    fs::create_directories(bare / "bin");
    // A folder without the small profile is not an asset folder.
    fs::create_directories(bare / "share/alchemy/assets/resources-large");

    struct Case {
        const char* what;
        std::string executable;
        fs::path expected;
    };
    // No executable file is created, so the answer comes from the path and the folders around it:
    // prefix/bin/alchemy leads to prefix/share/alchemy/assets.
    const Case cases[] = {
        {"installed", (installed / "bin/alchemy").string(), installed / "share/alchemy/assets"},
        {"no small profile beside it", (bare / "bin/alchemy").string(), "/fallback"},
        {"unknown executable", "", "/fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fs::path(AssetLocation::resolve(c.executable, "/fallback")), c.expected);
    }
}
