/*
 * Guards the generated build settings: the first test checks the length or form of the values, the
 * second reads the source tree to make sure the passphrase is not written out there.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <BuildSettings.h>

#include "TestPaths.h"

// The deployment values must have the shapes their users expect.
TEST(BuildSettings, ValuesHaveTheirRequiredShapes) {
    EXPECT_EQ(std::strlen(settings::kDatabasePassphrase), 21u);
    // An ASSERT, so the digits are looked at only when the length is right.
    ASSERT_EQ(std::strlen(settings::kAdMediaKey), 40u);
    for (const char* p = settings::kAdMediaKey; *p; ++p) {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(*p))) << "not hex: " << *p;
    }
    for (const char* url : {settings::kServerBaseUrl, settings::kWebBaseUrl, settings::kAdCacheBaseUrl}) {
        std::string u = url;
        EXPECT_TRUE(u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0) << u;
        // Paths are appended directly, as in kWebBaseUrl + "apps/alchemy/", so the slash must be
        // part of the setting.
        EXPECT_EQ(u.back(), '/') << u;
    }
}

// Only the generated header may carry the passphrase: no source file writes it out itself.
TEST(BuildSettings, PassphraseAppearsInNoSourceFile) {
    const std::string secret = settings::kDatabasePassphrase;
    int scanned = 0;
    for (const char* top : {"platform", "Classes", "host", "server", "tools", "tests", "bench", "content"}) {
        auto dir = testsupport::sourceDir() / top;
        // A folder absent from this checkout is skipped, not counted as a failure.
        if (!std::filesystem::exists(dir)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".lua" && ext != ".sql" && ext != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++scanned;
            EXPECT_EQ(text.find(secret), std::string::npos) << entry.path();
        }
    }
    // Without this check a wrong source folder would pass, as no file would have been read.
    EXPECT_GT(scanned, 0);
}
