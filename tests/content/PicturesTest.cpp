/*
 * Checks that the pictures the game data and the screens name exist in both asset folders, with
 * the large one exactly twice the small one in each direction. picturesNamedByData() turns rows of
 * the master database into paths with a required Shape, and expectPicture() tests each path by
 * reading the two PNG headers. Sizes in a Shape are pixels of the small folder. Fixed pictures
 * take the same route from a hand-written list, and a last test compares the face numbers used in
 * dialogue with the cells on each sheet.
 */
#include "KeyedDatabase.h"
#include "PngSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// What the screens require of a picture's size at design scale (points = small-folder pixels).
struct Shape {
    int cellWidth = 0;   // the width must be a whole number of these (0 = any)
    int cellHeight = 0;  // the height must be a whole number of these (0 = any)
    int columns = 0;     // exact cell count across (0 = any)
    int rows = 0;        // exact cell count down (0 = any)
};

struct Expected {
    std::string path;
    Shape shape;
};

// fmt must hold exactly one %s. Results longer than 255 characters are cut, not overrun.
std::string format(const char* fmt, const std::string& value) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, value.c_str());
    return buf;
}

/// Every picture that a row of the master data names, with the cell geometry the screens cut.
std::vector<Expected> picturesNamedByData() {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    std::vector<Expected> out;
    // Fills the pattern with the first column of each row. Empty values, which is also how NULL
    // arrives, name no picture and are skipped.
    auto each = [&](const std::string& sql, const char* pattern, Shape shape = {}) {
        for (const auto& row : db.query(sql)) {
            if (!row[0].empty()) {
                out.push_back({format(pattern, row[0]), shape});
            }
        }
    };
    each("SELECT id FROM Item;", "alchemy/item/%s.png");
    // Faces are 48-point cells four to a row (cell = Text.index); walk sheets 32-point cells, six across, four rows.
    each("SELECT DISTINCT sprite_name FROM Chara;", "alchemy/face/%s.png", {48, 48, 4, 0});
    // Six cells of 32 make a sheet 192 wide, and four rows make it 128 high.
    each("SELECT DISTINCT sprite_name FROM Chara;", "alchemy/chara/%s.png", {32, 32, 6, 4});
    each("SELECT DISTINCT sprite_name FROM enemy;", "alchemy/enemy/%s.png");
    each("SELECT id FROM map_object;", "kivoResources/alchemy/map/%s.png");
    // Every map object needs two pictures, the plain one and the one ending in _H.
    each("SELECT id FROM map_object;", "kivoResources/alchemy/map/%s_H.png");
    each("SELECT value FROM city_object WHERE type='city';", "kivoResources/alchemy/map/%s.png");
    each("SELECT value FROM city_object WHERE type='shop';", "kivoResources/alchemy/city/shop%s.png");
    each("SELECT id FROM city;", "kivoResources/alchemy/base/city%s.png");
    each("SELECT id FROM city_shop;", "kivoResources/alchemy/base/shop%s.png");
    each("SELECT id FROM area;", "kivoResources/alchemy/base/adventure_map_%s.png");
    each("SELECT level FROM shop_level;", "kivoResources/alchemy/base/myshop%s.png");
    for (const auto& row : db.query("SELECT DISTINCT emo_id FROM mission;")) {
        int e = std::stoi(row[0]);
        for (int f = 0; f < 3; ++f) {
            char name[64];
            // Each emo_id owns three consecutive files: id 2 needs emo_006, emo_007 and emo_008.
            std::snprintf(name, sizeof name, "kivoResources/alchemy/emotion/emo_%03d.png", 3 * e + f);
            out.push_back({name, {}});
        }
    }
    return out;
}

// The fatal assertions return from this function only, so one missing picture does not keep the
// caller's loop from checking the others.
void expectPicture(const Expected& e) {
    SCOPED_TRACE(e.path);
    auto small = contenttest::PngSize::read(contenttest::assetFolders()[0] / e.path);
    auto large = contenttest::PngSize::read(contenttest::assetFolders()[1] / e.path);
    ASSERT_TRUE(small.has_value()) << "missing or not a PNG in resources-small";
    ASSERT_TRUE(large.has_value()) << "missing or not a PNG in resources-large";
    EXPECT_EQ(large->width, 2 * small->width);
    EXPECT_EQ(large->height, 2 * small->height);
    const Shape& s = e.shape;
    if (s.cellWidth > 0) {
        EXPECT_EQ(small->width % s.cellWidth, 0u);
        if (s.columns > 0) {
            EXPECT_EQ(small->width, static_cast<std::uint32_t>(s.cellWidth * s.columns));
        }
    }
    if (s.cellHeight > 0) {
        EXPECT_EQ(small->height % s.cellHeight, 0u);
        // A height of 0 would pass the remainder test above, and where rows is 0 no exact height
        // catches it.
        EXPECT_GT(small->height, 0u);
        if (s.rows > 0) {
            EXPECT_EQ(small->height, static_cast<std::uint32_t>(s.cellHeight * s.rows));
        }
    }
}

}  // namespace

TEST(ContentPictures, EveryPictureTheDataNamesExistsAtBothScales) {
    std::vector<Expected> pictures = picturesNamedByData();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(pictures.empty());
    for (const auto& e : pictures) {
        expectPicture(e);
    }
}

TEST(ContentPictures, FixedPicturesOfTheScreensExistAtBothScales) {
    const std::vector<Expected> fixed = {
        {"init.png", {}},
        {"kivoResources/pic/banner.png", {320, 50, 1, 1}},
        {"kivoResources/parts/icon_money.png", {}},
        {"kivoResources/parts/icon_item.png", {}},
        {"kivoResources/parts/icon_adventure_in.png", {}},
        {"kivoResources/parts/icon_adventure_new.png", {}},
        {"kivoResources/parts/icon_adventure_done.png", {}},
        {"kivoResources/parts/common_hilight.png", {}},
        {"kivoResources/alchemy/icon/icon_fire.png", {}},
        {"kivoResources/alchemy/icon/icon_water.png", {}},
        {"kivoResources/alchemy/icon/icon_wood.png", {}},
        {"kivoResources/alchemy/icon/icon_wind.png", {}},
        {"kivoResources/alchemy/icon/icon_light.png", {}},
        {"kivoResources/alchemy/icon/icon_dark.png", {}},
    };
    for (const auto& e : fixed) {
        expectPicture(e);
    }
    // The splash is drawn from the bottom edge and raised on tall screens, so it must cover 568 points.
    auto splash = contenttest::PngSize::read(contenttest::assetFolders()[0] / "init.png");
    ASSERT_TRUE(splash.has_value());
    EXPECT_EQ(splash->width, 320u);
    EXPECT_GE(splash->height, 568u);
}

// Cells are numbered from 0, so an index must be below the number of whole 48-pixel cells: a sheet
// of 192 by 96 has 4 times 2, which allows 0 to 7. The join leaves out lines whose speaker is not
// in Chara.
TEST(ContentPictures, FaceSheetsHoldEveryFaceCellThatDialogueUses) {
    contenttest::KeyedDatabase db(contenttest::assetFolders()[0] / "data/gameMaster.sqlite3");
    // index is an SQL keyword and has to be quoted to be read as a column name.
    auto rows = db.query("SELECT t.id, t.\"index\", c.sprite_name FROM Text t JOIN Chara c ON c.id = t.chara;");
    for (const auto& row : rows) {
        auto size = contenttest::PngSize::read(contenttest::assetFolders()[0] / ("alchemy/face/" + row[2] + ".png"));
        ASSERT_TRUE(size.has_value()) << row[2];
        int cells = static_cast<int>(size->width / 48) * static_cast<int>(size->height / 48);
        EXPECT_LT(std::stoi(row[1]), cells) << "Text " << row[0] << " asks for a face cell the sheet of " << row[2]
                                            << " does not have";
    }
}
