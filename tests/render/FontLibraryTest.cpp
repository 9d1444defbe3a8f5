/*
 * Checks how font names turn into M+ font files and how FontLibrary finds and opens fonts. The
 * first test calls the static name mapping directly; the second puts a real and a damaged font
 * into a temporary folder, makes that folder the search path, and asks a FontLibrary for paths and
 * opened fonts. The search paths belong to the shared FileUtils, so they are saved first and put
 * back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/render/FontLibrary.h"
#include "TestPaths.h"

using namespace platform;

TEST(FontLibrary, MapsTheGamesFontNamesToMplusFiles) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Family and weight are read separately: 2c, 2p and 2m all give Mplus2, while heavy shares the
    // Black file and thin shares Light.
    const Case cases[] = {
        {"kivoResources/font/mplus-2c-heavy.ttf", "Mplus2-Black.otf"},
        {"mplus-1p-bold.ttf", "Mplus1-Bold.otf"},
        {"M+ 2p Medium", "Mplus2-Medium.otf"},
        {"mplus-1c-light.ttf", "Mplus1-Light.otf"},
        {"mplus-2m-thin.ttf", "Mplus2-Light.otf"},
        {"mplus-1m-extrabold.ttf", "Mplus1-ExtraBold.otf"},
        {"MPLUS-2P-BLACK", "Mplus2-Black.otf"},
        {"Arial", "Mplus1-Regular.otf"},
        {"", "Mplus1-Regular.otf"},
    };
    for (const auto& c : cases) EXPECT_EQ(FontLibrary::mplusFileFor(c.name), c.file) << c.name;
}

TEST(FontLibrary, PrefersAReadableAssetFontAndFallsBackFromADamagedOne) {
    testsupport::TempDir dir;
    const auto saved = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({dir.str()});
    const std::string real = "/usr/share/fonts/opentype/mplus/Mplus2-Bold.otf";
    ASSERT_TRUE(std::filesystem::exists(real)) << "fonts-mplus is installed by tools/install-deps.sh";
    std::filesystem::create_directories(dir.path() / "font");
    std::filesystem::copy_file(real, dir.path() / "font" / "game.otf");
    std::ofstream(dir.path() / "font" / "broken.ttf") << "not a font";
    {
        FontLibrary fonts;
        EXPECT_EQ(fonts.resolve("font/game.otf"), (dir.path() / "font" / "game.otf").string());
        EXPECT_EQ(fonts.resolve("Arial"), "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf");
        // No such asset exists, so the name decides: no "2" family gives Mplus1, and heavy gives
        // Black.
        EXPECT_EQ(fonts.resolve("font/missing-heavy.ttf"), "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf");
        EXPECT_NE(fonts.font("font/game.otf", 16), nullptr);
        EXPECT_NE(fonts.font("font/broken.ttf", 16), nullptr) << "a damaged asset font falls back to M+";
        EXPECT_EQ(fonts.font("Arial", 16), fonts.font("Arial", 16)) << "opened once per size";
        EXPECT_NE(fonts.font("Arial", 16), fonts.font("Arial", 17));
    }
    FileUtils::shared().setSearchPaths(saved);
}
