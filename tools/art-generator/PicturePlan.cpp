/*
 * Builds the list of pictures to draw from fixed entries and from rows of the game's data tables.
 * fromData() reads each table through rowsOf(), turns its rows into a path, kind, size, label and
 * seed, and passes them to add(). As add() keeps the first entry for a path, the order of the
 * tables decides which label and seed win when two of them name the same file. Labels and seeds
 * are also input to the drawing code, so their layout and numbers must change together with it.
 */
#include "PicturePlan.h"

#include "TableRows.h"
#include "TsvTable.h"
#include "WorldMapPainter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace art {

namespace {

// Text that does not parse, including the empty string get() returns for a missing column, becomes
// 0 instead of an error.
int toInt(const std::string& s) {
    long long v = 0;
    return content::parseInteger(s, v) ? static_cast<int>(v) : 0;
}

// A missing column reads the same as an empty one, so callers need no separate check.
std::string get(const std::map<std::string, std::string>& row, const std::string& key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

/// Sprite names become file names, so only plain characters may pass (no folders, no "..").
std::string spriteName(const std::map<std::string, std::string>& row, const std::string& table) {
    std::string name = get(row, "sprite_name");
    // all_of is true for an empty string, so a row without a sprite passes and the callers skip
    // it. The cast is needed because std::isalnum is undefined for negative char values.
    bool ok = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
    if (!ok) {
        // The place of the faulty row comes from the "#file" and "#line" entries that rowsOf()
        // adds, so this works only on rows loaded that way.
        throw content::SourceError(get(row, "#file"), static_cast<std::size_t>(toInt(get(row, "#line"))),
                                   table + " sprite_name \"" + name + "\" may hold only letters, digits, \"_\" and \"-\"");
    }
    return name;
}

// The pattern must hold exactly one int conversion such as %d or %03d. Results longer than 127
// characters would be cut, not overflow the buffer.
std::string format(const char* fmt, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

}  // namespace

PicturePlan::Rows PicturePlan::rowsOf(const std::vector<std::filesystem::path>& folders, const std::string& table) {
    Rows rows;
    for (content::TableRow& r : content::loadTableRows(folders, table)) {
        std::map<std::string, std::string> row = std::move(r.fields);
        // The source position travels inside the row under keys of its own, next to the real
        // columns, so that later checks can name the file and line.
        row["#file"] = r.file;
        row["#line"] = std::to_string(r.line);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Ignores a path that is already planned, so the first caller's kind, size, label and seed stand
// and no file is written twice from one plan.
void PicturePlan::add(std::string path, PictureKind kind, int w, int h, std::string label, int seed) {
    if (byPath_.count(path)) {
        return;
    }
    // This has to come before the next line: the size is still the index of the new picture, and
    // path is still intact, as push_back moves it away.
    byPath_[path] = pictures_.size();
    pictures_.push_back(Picture{std::move(path), kind, w, h, std::move(label), seed});
}

PicturePlan PicturePlan::fromData(const std::vector<std::filesystem::path>& folders) {
    PicturePlan plan;
    const std::string k = "kivoResources/";
    const std::string a = "kivoResources/alchemy/";

    // The splash and the opening picture cover the tall 568-point screen; shorter screens crop them.
    plan.add("init.png", PictureKind::Splash, 320, 568, "Alchemy Shop", 1);
    plan.add(k + "pic/banner.png", PictureKind::Banner, 320, 50, "AD", 2);
    plan.add(k + "parts/icon_money.png", PictureKind::Badge, 20, 20, "G", 3);
    plan.add(k + "parts/icon_item.png", PictureKind::Badge, 20, 20, "M", 4);
    plan.add(k + "parts/icon_adventure_in.png", PictureKind::Badge, 24, 24, "IN", 5);
    plan.add(k + "parts/icon_adventure_new.png", PictureKind::Badge, 24, 24, "NEW", 6);
    plan.add(k + "parts/icon_adventure_done.png", PictureKind::Badge, 24, 24, "OK", 7);
    // The empty label makes the painter draw only the glow, with no town icon in it.
    plan.add(k + "parts/common_hilight.png", PictureKind::MapIconHighlight, 48, 48, "", 8);
    // Attribute icons are shown at a quarter of their size.
    int seed = 10;
    // The label is the first letter only, and water, wood and wind share "w", so the seeds 10 to
    // 15 are what give these icons different colours.
    for (const char* attr : {"fire", "water", "wood", "wind", "light", "dark"}) {
        std::string name = attr;
        plan.add(a + "icon/icon_" + name + ".png", PictureKind::Badge, 64, 64, name.substr(0, 1), seed++);
    }
    plan.add(a + "opening/title.png", PictureKind::Splash, 320, 568, "Alchemy Shop", 9);

    for (const auto& row : rowsOf(folders, "Item")) {
        int id = toInt(get(row, "id"));
        // The painter reads this label by line number: name, id, category, type, sub_category. A
        // field added or moved here must be matched in PicturePainter::itemIcon.
        plan.add(format("alchemy/item/%d.png", id), PictureKind::ItemIcon, 32, 32,
                 get(row, "name") + "\n" + std::to_string(id) + "\n" + get(row, "category") + "\n" +
                     get(row, "type") + "\n" + get(row, "sub_category"),
                 id);
    }
    std::set<std::string> sprites;
    for (const auto& row : rowsOf(folders, "Chara")) {
        std::string sprite = spriteName(row, "Chara");
        // Several characters may share a sprite. insert().second is false for a name seen before,
        // so the first row supplies the label and the seed for both sheets.
        if (sprite.empty() || !sprites.insert(sprite).second) {
            continue;
        }
        int id = toInt(get(row, "id"));
        // 4 columns and 2 rows of 48-point cells make 192 x 96 points, room for the eight
        // expressions the painter draws.
        plan.add("alchemy/face/" + sprite + ".png", PictureKind::FaceSheet, kFaceCellPt * kFaceColumns, kFaceCellPt * 2,
                 get(row, "name"), id);
        plan.add("alchemy/chara/" + sprite + ".png", PictureKind::CharaSheet, kCharaCellPt * kCharaColumns,
                 kCharaCellPt * kCharaRows, get(row, "name"), id);
    }
    for (const auto& row : rowsOf(folders, "enemy")) {
        std::string sprite = spriteName(row, "enemy");
        // No set of seen names here: add() drops a repeated sprite, so again the first row wins.
        if (!sprite.empty()) {
            plan.add("alchemy/enemy/" + sprite + ".png", PictureKind::Enemy, 64, 64, get(row, "name"), toInt(get(row, "id")));
        }
    }
    // Plans the normal and the highlighted icon as a pair, for places on the world map and for
    // city gates alike.
    auto mapIcon = [&](int id, const std::string& name) {
        plan.add(a + format("map/%d.png", id), PictureKind::MapIcon, 48, 48, name, id);
        plan.add(a + format("map/%d_H.png", id), PictureKind::MapIconHighlight, 48, 48, name, id);
    };
    std::vector<WorldMapMark> marks;
    for (const auto& row : rowsOf(folders, "map_object")) {
        const int id = toInt(get(row, "id"));
        const bool dungeon = get(row, "type") == "dungeon";
        // Collected for every row, dungeon or not, in row order. The road on the world map joins
        // the places in this order.
        marks.push_back({toInt(get(row, "x")), toInt(get(row, "y")), dungeon});
        if (!dungeon) {
            mapIcon(id, get(row, "name"));
            continue;
        }
        // Same file names as in mapIcon, so only the drawing tells a dungeon from a town.
        plan.add(a + format("map/%d.png", id), PictureKind::DungeonIcon, 48, 48, get(row, "name"), id);
        plan.add(a + format("map/%d_H.png", id), PictureKind::DungeonIconHighlight, 48, 48, get(row, "name"), id);
    }
    // Has to follow the loop, since the places reach the painter inside the label.
    plan.add(a + "base/world_map.png", PictureKind::WorldMap, kWorldMapPt, kWorldMapPt, worldMapLabel(marks), 1);
    for (const auto& row : rowsOf(folders, "city")) {
        int id = toInt(get(row, "id"));
        // The city table gives the size in points. A missing or small value is raised to 64, which
        // keeps the canvas from being empty.
        int w = std::max(64, toInt(get(row, "x")));
        int h = std::max(64, toInt(get(row, "y")));
        plan.add(a + format("base/city%d.png", id), PictureKind::Background, w, h, get(row, "name"), id);
    }
    for (const auto& row : rowsOf(folders, "city_object")) {
        // For a gate the value is a city id, and its icon shares the map/ names with map_object.
        // If that id is already planned there, the earlier icon stays.
        std::string type = get(row, "type");
        int value = toInt(get(row, "value"));
        if (type == "shop") {
            plan.add(a + format("city/shop%d.png", value), PictureKind::ShopIcon, 48, 48, format("Shop %d", value), value);
        } else if (type == "city") {
            // Gates show the target city's map icon; reward dialogs use it by city id too.
            mapIcon(value, get(row, "value_str"));
        }
    }
    for (const auto& row : rowsOf(folders, "city_shop")) {
        int id = toInt(get(row, "id"));
        plan.add(a + format("base/shop%d.png", id), PictureKind::Background, 320, 568, get(row, "name"), 40 + id);
        // Takes effect only for shops that no city_object row has planned above; for those the
        // "Shop N" label remains.
        plan.add(a + format("city/shop%d.png", id), PictureKind::ShopIcon, 48, 48, get(row, "name"), id);
    }
    for (const auto& row : rowsOf(folders, "area")) {
        int id = toInt(get(row, "id"));
        // No name on it: the board's title bar names the area, and the same picture lies behind the
        // fighters in a battle.
        plan.add(a + format("base/adventure_map_%d.png", id), PictureKind::Background, 320, 480, "", 60 + id);
    }
    for (const auto& row : rowsOf(folders, "shop_level")) {
        int level = toInt(get(row, "level"));
        // The level is the seed and is what MyShopPainter receives to draw the room.
        plan.add(a + format("base/myshop%d.png", level), PictureKind::MyShopRoom, 320, 568, format("My shop Lv %d", level),
                 level);
    }
    // Emotion balloons come as three frames per emotion; the first four emotions always exist.
    std::set<int> emotions = {0, 1, 2, 3};
    for (const auto& row : rowsOf(folders, "mission")) {
        // The set removes duplicates, and a mission without emo_id reads as 0, which is already in
        // it.
        emotions.insert(toInt(get(row, "emo_id")));
    }
    for (int e : emotions) {
        for (int f = 0; f < 3; ++f) {
            // File number and seed are the same value: emotion 2, frame 1 gives emo_007.png with
            // seed 7, which paint() splits again by dividing by 3.
            plan.add(a + format("emotion/emo_%03d.png", 3 * e + f), PictureKind::Emotion, 24, 24,
                     std::to_string(e) + ":" + std::to_string(f), e * 3 + f);
        }
    }
    // A small kit for the layout documents: buttons, nine-slice frames and dice faces.
    plan.add(a + "ui/button.png", PictureKind::Button, 64, 32, "", 100);
    // From here on the seeds of buttons and frames select a case in PicturePainter's button() and
    // frame(), so renumbering one changes its look. Badges use theirs as a colour seed.
    plan.add(a + "ui/button_h.png", PictureKind::Button, 64, 32, "", 101);
    plan.add(a + "ui/button_d.png", PictureKind::Button, 64, 32, "", 102);
    plan.add(a + "ui/button_red.png", PictureKind::Button, 64, 32, "", 103);
    plan.add(a + "ui/tab_on.png", PictureKind::Button, 60, 24, "", 104);
    plan.add(a + "ui/tab_off.png", PictureKind::Button, 60, 24, "", 105);
    plan.add(a + "ui/numpad_key.png", PictureKind::Button, 48, 36, "", 106);
    plan.add(a + "ui/frame_window.png", PictureKind::Frame, 48, 48, "", 110);
    plan.add(a + "ui/frame_message.png", PictureKind::Frame, 48, 48, "", 111);
    plan.add(a + "ui/frame_name.png", PictureKind::Frame, 32, 16, "", 112);
    plan.add(a + "ui/frame_item.png", PictureKind::Frame, 32, 32, "", 113);
    plan.add(a + "ui/scroll_track.png", PictureKind::Frame, 8, 32, "", 114);
    plan.add(a + "ui/scroll_thumb.png", PictureKind::Button, 8, 16, "", 115);
    // Twice as wide as high, so badge() draws a pill; the square icons below become discs.
    plan.add(a + "ui/icon_new.png", PictureKind::Badge, 24, 12, "NEW", 116);
    plan.add(a + "ui/icon_select.png", PictureKind::Badge, 16, 16, "v", 117);
    plan.add(a + "ui/icon_arrow.png", PictureKind::Badge, 12, 12, ">", 118);
    // A mid grey the header tints into its bars; white text stays readable on every tint.
    plan.add(a + "ui/bar.png", PictureKind::Frame, 64, 10, "", 119);
    // The seed is the number of pips.
    for (int d = 1; d <= 6; ++d) {
        plan.add(a + format("ui/dice_%d.png", d), PictureKind::Dice, 40, 40, std::to_string(d), d);
    }
    // The adventure board's step markers.
    plan.add(a + "ui/step_base.png", PictureKind::Frame, 28, 14, "", 120);
    plan.add(a + "ui/step_start.png", PictureKind::Badge, 28, 16, "START", 121);
    plan.add(a + "ui/step_goal.png", PictureKind::Badge, 28, 16, "GOAL", 122);
    plan.add(a + "ui/step_normal.png", PictureKind::Badge, 18, 18, "?", 123);
    plan.add(a + "ui/step_rare.png", PictureKind::Badge, 22, 22, "!", 124);
    plan.add(a + "ui/step_enemy.png", PictureKind::Frame, 26, 10, "", 125);
    // Added last, so a path already planned above keeps its earlier entry.
    plan.addBattlePictures();
    return plan;
}

}  // namespace art
