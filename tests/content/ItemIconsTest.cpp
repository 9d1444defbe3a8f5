#include "KeyedDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/PngImage.h"

namespace {

std::string iconPath(const std::string& id) {
    return (contenttest::assetFolders()[1] / ("alchemy/item/" + id + ".png")).string();
}

// Opaque enough to darken under the silhouette blend.
bool solid(const platform::PngImage& image, int x, int y) {
    return image.pixel(x, y).a >= 128;
}

// An icon is a shape on a clear ground: its corners stay clear, so the silhouette of an item never
// made is the outline of its shape, not a dark square.
TEST(ContentItemIcons, EveryIconIsAShapeOnAClearGround) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    for (const auto& row : db.query("SELECT id FROM Item;")) {
        SCOPED_TRACE(row[0]);
        const platform::PngImage icon = platform::PngImage::load(iconPath(row[0]));
        ASSERT_FALSE(icon.isEmpty());
        const int w = icon.width(), h = icon.height();
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}})
            EXPECT_FALSE(solid(icon, x, y)) << "corner " << x << "," << y;
        int covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) covered += solid(icon, x, y) ? 1 : 0;
        EXPECT_GT(covered, w * h / 8) << "the shape is big enough to read";
        EXPECT_LT(covered, w * h * 9 / 10) << "the shape is not a filled square";
    }
}

// Items of different kinds are told apart by their outline alone.
TEST(ContentItemIcons, DifferentKindsHaveDifferentOutlines) {
    // A herb, an ore, water, a glass vial, a recipe, a sword, bread and an additive.
    const std::vector<std::string> ids = {"1", "4", "3", "30", "100", "211", "20", "121"};
    std::vector<platform::PngImage> icons;
    for (const std::string& id : ids) icons.push_back(platform::PngImage::load(iconPath(id)));
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            if (ids[i] == "30" && ids[j] == "121") continue;  // a vial and an additive are both flasks
            ASSERT_EQ(icons[i].width(), icons[j].width());
            int differ = 0;
            for (int y = 0; y < icons[i].height(); ++y)
                for (int x = 0; x < icons[i].width(); ++x)
                    differ += solid(icons[i], x, y) != solid(icons[j], x, y);
            EXPECT_GT(differ, icons[i].width() * icons[i].height() / 10) << ids[i] << " and " << ids[j];
        }
}

}  // namespace
