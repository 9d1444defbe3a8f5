/*
 * Runs the art generator on small hand-written tables and inspects the pictures and messages it
 * leaves in a temporary folder. `writeFile` lays out the tables, `runArt` starts the tool for both
 * scales, and the tests then read PNG sizes or the error text.
 */
#include "KeyedDatabase.h"
#include "PngSize.h"
#include "ToolRun.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps "\n" as one byte on platforms that would otherwise write "\r\n".
    std::ofstream(file, std::ios::binary) << text;
}

// Expects the tables under `dir`/data; both picture trees go below `dir`/out, so the temporary
// folder holds whatever a run writes there.
contenttest::ToolRun runArt(const testsupport::TempDir& dir) {
    std::filesystem::path font = contenttest::assetFolders()[0] / "kivoResources/font/mplus-2c-heavy.ttf";
    return contenttest::ToolRun::run("tools/art-generator/art-generator",
                                     {"--font", font.string(), "--data", (dir.path() / "data").string(), "--small",
                                      (dir.path() / "out/small").string(), "--large", (dir.path() / "out/large").string()},
                                     dir.path() / "errors.txt");
}

}  // namespace

TEST(ContentArtGenerator, DrawsSheetsWithTheCellGridAtBothScales) {
    testsupport::TempDir dir("content-art");
    // Two characters share the sprite name "hero", which must not make the run fail.
    writeFile(dir.path() / "data/Chara.tsv", "id\tname\tsprite_name\n1\tHero\thero\n2\tTwin\thero\n");
    writeFile(dir.path() / "data/Item.tsv", "id\tname\tcategory\n7\tStone\tmaterial\n");
    auto run = runArt(dir);
    ASSERT_EQ(run.status, 0) << run.errors;
    struct Case {
        const char* path;
        std::uint32_t width;
        std::uint32_t height;
    };
    // Sizes are columns times rows of cells at the small scale: a face sheet is 4 * 48 by 2 * 48 =
    // 192 by 96, and 384 by 192 in the large tree.
    const Case cases[] = {
        {"alchemy/face/hero.png", 4 * 48, 2 * 48},
        {"alchemy/chara/hero.png", 6 * 32, 4 * 32},
        {"alchemy/item/7.png", 32, 32},
        {"kivoResources/pic/banner.png", 320, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto small = contenttest::PngSize::read(dir.path() / "out/small" / c.path);
        auto large = contenttest::PngSize::read(dir.path() / "out/large" / c.path);
        // Stops before the sizes are dereferenced if either picture could not be read.
        ASSERT_TRUE(small && large);
        EXPECT_EQ(small->width, c.width);
        EXPECT_EQ(small->height, c.height);
        EXPECT_EQ(large->width, 2 * c.width);
        EXPECT_EQ(large->height, 2 * c.height);
    }
}

TEST(ContentArtGenerator, RefusesSpriteNamesThatWouldLeaveThePictureFolder) {
    testsupport::TempDir dir("content-art");
    writeFile(dir.path() / "data/Chara.tsv", "id\tname\tsprite_name\n1\tHero\thero\n2\tBad\t../../../escaped\n");
    auto run = runArt(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Chara.tsv:3: Chara sprite_name \"../../../escaped\""), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escaped.png"));
    // From out/small/alchemy/face, three steps up lead to out, so this is where such a picture
    // would land.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/escaped.png"));
}
