/*
 * Turns one planned picture into pixels. paint() makes a canvas of the picture's size in points
 * times the scale, then its switch on the kind hands that canvas to a single drawing routine,
 * either a method here or a painter from another header. The seed and the label are what vary
 * between pictures of a kind: the seed picks colours or a fixed style, and the label carries text
 * or, for some kinds, packed data. The drawing methods paint from back to front, so moving a call
 * changes what stays visible. Lengths go through px(), which keeps the layout alike at both
 * scales.
 */
#include "PicturePainter.h"

#include "CharaSheetPainter.h"
#include "EnemyPainter.h"
#include "ItemShapes.h"
#include "WorldMapPainter.h"
#include "MyShopPainter.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace art {

namespace {

const Colour kInk{40, 32, 28, 255};
const Colour kWhite{255, 255, 255, 255};
const Colour kSkin{250, 218, 186, 255};

// Empty lines in the middle are kept, so a field keeps its index even when the one before it is
// blank. std::getline yields nothing after a final newline, though, so a blank last field is
// absent from the result: "a\nb\n" gives two entries.
std::vector<std::string> lines(const std::string& label) {
    std::vector<std::string> out;
    std::stringstream ss(label);
    std::string line;
    while (std::getline(ss, line)) {
        out.push_back(line);
    }
    return out;
}

// Collects the first ASCII character of up to two words, where a space, colon or apostrophe ends a
// word: "Old Mill" gives "OM" and "King's Road" gives "Ks". If no word starts with ASCII, the
// first byte of the name is returned. An empty name gives an empty string, as substr(0, 1) accepts
// it.
std::string initials(const std::string& name) {
    std::string out;
    bool start = true;
    for (char ch : name) {
        if (ch == ' ' || ch == ':' || ch == '\'') {
            start = true;
            continue;
        }
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // would pass the comparison.
        if (start && out.size() < 2 && static_cast<unsigned char>(ch) < 0x80) {
            out += ch;
        }
        // Cleared even when the character was not taken, so a word that starts with a non-ASCII
        // character adds nothing, rather than lending a letter from its middle.
        start = false;
    }
    return out.empty() ? name.substr(0, 1) : out;
}

}  // namespace

std::unique_ptr<Canvas> PicturePainter::paint(const Picture& p) const {
    auto canvas = std::make_unique<Canvas>(px(p.widthPt), px(p.heightPt));
    Canvas& c = *canvas;
    switch (p.kind) {
        case PictureKind::ItemIcon: itemIcon(c, p); break;
        case PictureKind::FaceSheet: faceSheet(c, p); break;
        case PictureKind::CharaSheet: paintCharaSheet(c, s_, p.seed); break;
        case PictureKind::Enemy: enemy(c, p); break;
        case PictureKind::MapIcon: mapIcon(c, p, false); break;
        case PictureKind::MapIconHighlight: mapIcon(c, p, true); break;
        case PictureKind::ShopIcon: shopIcon(c, p); break;
        case PictureKind::Background: background(c, p); break;
        case PictureKind::Splash: splash(c, p); break;
        case PictureKind::Banner: banner(c, p); break;
        case PictureKind::Badge: badge(c, p); break;
        // The plan numbers these pictures as emotion * 3 + frame, and this undoes it: seed 7 is
        // emotion 2, frame 1.
        case PictureKind::Emotion: paintEmotion(c, s_, p.seed / 3, p.seed % 3); break;
        case PictureKind::Button: button(c, p); break;
        case PictureKind::Frame: frame(c, p); break;
        case PictureKind::Dice: dice(c, p); break;
        case PictureKind::WorldMap: paintWorldMap(c, s_, p); break;
        case PictureKind::DungeonIcon: paintDungeonIcon(c, s_, p, false); break;
        case PictureKind::DungeonIconHighlight: paintDungeonIcon(c, s_, p, true); break;
        case PictureKind::MyShopRoom: MyShopPainter(s_).paint(c, p.seed); break;
    }
    return canvas;
}

void PicturePainter::itemIcon(Canvas& c, const Picture& p) const {
    std::vector<std::string> l = lines(p.label);
    // Indexes follow the label built in PicturePlan::fromData: 0 name, 1 id, 2 category, 3 type, 4
    // sub_category. The bounds check is needed because lines() drops a blank last field, so an
    // item with no sub_category yields only four entries.
    auto part = [&l](std::size_t i) { return l.size() > i ? l[i] : std::string(); };
    // The shape tells the kind of item, the colour the item itself; the background stays clear, so
    // a never-made item's silhouette is that shape's outline.
    const ItemShape shape = itemShapeFor(part(3), part(2), part(4));
    drawItemShape(c, shape, colourFor(p.seed, 0.6f, 0.85f), s_);
}

// Draws one head inside a cell whose top left corner is (x, y) in pixels. The expression changes
// only eyes, brows and mouth: 2 has round eyes and a round mouth, 3 adds brows, 5 winks, 1 and 6
// have a red mouth, 4 a lower mouth line. Other numbers give the plain face.
void PicturePainter::face(Canvas& c, int x, int y, int expression, Colour hair) const {
    int cx = x + px(24), cy = y + px(26);
    c.fillCircle(cx, cy, px(17), kSkin);
    c.fillRect(cx - px(17), cy - px(17), px(34), px(9), hair);
    c.fillCircle(cx, cy - px(12), px(13), hair);
    // This smaller skin disc has to follow the hair. It uncovers the face from 12 points above the
    // centre downwards and leaves hair above it and at the sides.
    c.fillCircle(cx, cy + px(2), px(14), kSkin);
    int ey = cy + px(1);
    bool wink = expression == 5;
    if (expression == 2) {
        c.fillCircle(cx - px(6), ey, px(3), kInk);
        c.fillCircle(cx + px(6), ey, px(3), kInk);
    } else {
        // A wink shortens only the left eye of the picture, from 4 points to 1.
        c.fillRect(cx - px(8), ey - px(2), px(4), px(wink ? 1 : 4), kInk);
        c.fillRect(cx + px(4), ey - px(2), px(4), px(4), kInk);
    }
    if (expression == 3) {
        c.fillRect(cx - px(9), ey - px(6), px(6), px(1), kInk);
        c.fillRect(cx + px(3), ey - px(6), px(6), px(1), kInk);
    }
    int my = cy + px(9);
    switch (expression) {
        case 1:
        case 6: c.fillRoundRect(cx - px(5), my - px(1), px(10), px(expression == 6 ? 5 : 3), px(2), Colour{200, 60, 60, 255}); break;
        case 2: c.fillCircle(cx, my + px(1), px(2), kInk); break;
        case 4: c.fillRect(cx - px(4), my + px(2), px(8), px(1), kInk); break;
        default: c.fillRect(cx - px(3), my, px(6), px(1), kInk); break;
    }
}

void PicturePainter::faceSheet(Canvas& c, const Picture& p) const {
    Colour hair = colourFor(p.seed, 0.6f, 0.55f);
    int cell = px(PicturePlan::kFaceCellPt);
    // The grid comes from the canvas size. The planned sheet of 192 x 96 points gives 4 columns
    // and 2 rows, so index runs from 0 to 7 and each expression appears once. The index uses
    // kFaceColumns, so the sheet's width has to stay in step with that constant.
    int columns = c.width() / cell, rows = c.height() / cell;
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            int index = r * PicturePlan::kFaceColumns + col;
            int x = col * cell, y = r * cell;
            c.fillRect(x, y, cell, cell, colourFor(p.seed, 0.15f, 0.98f));
            // Half a point is 0 in integer division at scale 1, hence the minimum. The line is one
            // pixel wide at both scales.
            c.strokeRect(x, y, cell, cell, std::max(1, px(1) / 2), colourFor(p.seed, 0.3f, 0.8f));
            face(c, x, y, index % 8, hair);
        }
    }
}

void PicturePainter::enemy(Canvas& c, const Picture& p) const {
    // The path holds the sprite name, which tells the kind of enemy.
    paintEnemy(c, s_, p.seed, p.path);
}

void PicturePainter::mapIcon(Canvas& c, const Picture& p, bool highlight) const {
    // An empty label asks for the bare glow, two partly transparent discs without a town icon. The
    // highlight flag has no effect here.
    if (p.label.empty()) {
        c.fillCircle(px(24), px(24), px(23), Colour{255, 240, 120, 110});
        c.fillCircle(px(24), px(24), px(16), Colour{255, 250, 200, 120});
        return;
    }
    // The normal and the highlighted icon of a place share id and seed, so both start from the
    // same colour and differ only by the glow and the lightening below.
    Colour fill = colourFor(p.seed + 20, 0.55f, 0.85f);
    if (highlight) {
        // The glow's radius of 24 points against 20 for the dark disc leaves a ring 4 points wide
        // around the icon.
        c.fillCircle(px(24), px(24), px(24), Colour{255, 240, 120, 220});
        fill = fill.lighter(0.35f);
    }
    c.fillCircle(px(24), px(24), px(20), fill.darker(0.35f));
    c.fillCircle(px(24), px(24), px(17), fill);
    c.text(initials(p.label), px(24), px(22), px(14), px(30), kInk);
    // The id is printed as well, since two places can have the same initials.
    c.text(std::to_string(p.seed), px(24), px(35), px(7), px(20), kInk);
}

void PicturePainter::shopIcon(Canvas& c, const Picture& p) const {
    Colour wall = colourFor(p.seed + 30, 0.35f, 0.95f);
    Colour roof = colourFor(p.seed + 30, 0.7f, 0.65f);
    c.fillTriangle(px(4), px(20), px(44), px(20), px(24), px(4), roof);
    c.fillRect(px(8), px(20), px(32), px(24), wall);
    // The door ends at 30 + 14 = 44 points, level with the wall's lower edge at 20 + 24.
    c.fillRect(px(20), px(30), px(8), px(14), roof.darker(0.3f));
    c.text(initials(p.label), px(24), px(24), px(8), px(30), kInk);
}

void PicturePainter::background(Canvas& c, const Picture& p) const {
    Colour base = colourFor(p.seed, 0.25f, 0.92f);
    c.fill(base);
    // A 32-point grid matches the walking cells, so positions can be read off a screenshot.
    Colour grid = base.darker(0.08f);
    for (int x = 0; x < c.width(); x += px(32)) {
        c.fillRect(x, 0, std::max(1, px(1) / 2), c.height(), grid);
    }
    for (int y = 0; y < c.height(); y += px(32)) {
        c.fillRect(0, y, c.width(), std::max(1, px(1) / 2), grid);
    }
    c.strokeRect(0, 0, c.width(), c.height(), px(6), base.darker(0.35f));
    c.text(p.label, c.width() / 2, c.height() / 2, px(22), c.width() - px(24), base.darker(0.6f));
}

void PicturePainter::splash(Canvas& c, const Picture& p) const {
    int bands = 12;
    for (int i = 0; i < bands; ++i) {
        Colour band = Colour{60, 40, 90, 255}.lighter(static_cast<float>(i) / (bands * 1.6f));
        // Multiplying before dividing spreads the rounding over the bands, and the extra pixel
        // closes the gaps it causes. At height 568 band 2 starts at 94 and band 3 at 142; with a
        // height of 47 alone, row 141 would stay unpainted.
        c.fillRect(0, c.height() * i / bands, c.width(), c.height() / bands + 1, band);
    }
    c.fillCircle(c.width() / 2, c.height() * 2 / 5, px(60), Colour{255, 210, 120, 200});
    c.text(p.label, c.width() / 2, c.height() * 2 / 5, px(28), c.width() - px(20), Colour{70, 30, 60, 255});
}

void PicturePainter::banner(Canvas& c, const Picture& p) const {
    c.fill(Colour{70, 70, 80, 255});
    c.strokeRect(0, 0, c.width(), c.height(), px(2), Colour{140, 140, 150, 255});
    c.text(p.label + "  320 x 50", c.width() / 2, c.height() / 2, px(16), c.width() - px(10), kWhite);
}

void PicturePainter::badge(Canvas& c, const Picture& p) const {
    Colour fill = colourFor(p.seed, 0.7f, 0.85f);
    int w = c.width(), h = c.height();
    // The proportions choose the shape: equal sides give a disc with a darker rim, anything else a
    // pill whose ends are half circles.
    if (w == h) {
        c.fillCircle(w / 2, h / 2, w / 2 - 1, fill.darker(0.35f));
        c.fillCircle(w / 2, h / 2, w / 2 - px(2), fill);
    } else {
        c.fillRoundRect(0, 0, w, h, h / 2, fill);
    }
    // The text is sized from the height, so a badge 20 pixels high gets size 11.
    c.text(p.label, w / 2, h / 2, h * 55 / 100, w - px(2), kWhite);
}

void PicturePainter::button(Canvas& c, const Picture& p) const {
    // Fills dark or light enough that the layouts' title colours (white on the coloured ones, dark
    // brown or grey on the light ones) keep a contrast of at least 4.5 : 1.
    Colour fill;
    // For buttons the seed is a style number, not a colour seed. The cases match the numbers given
    // in PicturePlan::fromData; seeds without a case, such as 100, 106 and 115, get the default
    // blue.
    switch (p.seed) {
        case 101: fill = Colour{70, 120, 200, 255}; break;
        case 102: fill = Colour{196, 196, 196, 255}; break;
        case 103: fill = Colour{176, 52, 44, 255}; break;
        case 104: fill = Colour{250, 200, 90, 255}; break;
        case 105: fill = Colour{122, 86, 52, 255}; break;
        default: fill = Colour{40, 92, 172, 255}; break;
    }
    int r = std::min(px(8), c.height() / 2);
    c.fillRoundRect(0, 0, c.width(), c.height(), r, fill.darker(0.35f));
    // The face is inset by 1 point at the top and sides but leaves 2 points at the bottom, so the
    // darker shape beneath shows as a thicker lower edge.
    c.fillRoundRect(px(1), px(1), c.width() - px(2), c.height() - px(3), r, fill);
    // A thin sheen along the top edge only, where no title sits.
    c.fillRoundRect(px(3), px(2), c.width() - px(6), c.height() / 5, r / 2, fill.lighter(0.15f));
}

void PicturePainter::frame(Canvas& c, const Picture& p) const {
    Colour fill, border;
    // As in button(), the seed is a style number from the plan. A border with alpha 0 means no
    // border, and the code below tests for exactly that.
    switch (p.seed) {
        case 111: fill = Colour{20, 20, 40, 200}; border = Colour{230, 230, 255, 255}; break;
        case 112: fill = Colour{120, 70, 40, 255}; border = Colour{240, 220, 180, 255}; break;
        case 114: fill = Colour{0, 0, 0, 90}; border = Colour{0, 0, 0, 0}; break;
        case 119: fill = Colour{120, 120, 120, 255}; border = Colour{0, 0, 0, 0}; break;
        default: fill = Colour{252, 244, 226, 255}; border = Colour{140, 100, 60, 255}; break;
    }
    // Limiting the radius to a third of the shorter side keeps thin frames from turning into
    // blobs: a 64 x 10 bar at scale 1 gets 10 / 3 = 3 instead of 6.
    int r = std::min(px(6), std::min(c.width(), c.height()) / 3);
    if (border.a > 0) {
        c.fillRoundRect(0, 0, c.width(), c.height(), r, border);
    }
    // Without a border the inset is 0, so the fill reaches the edges of the canvas.
    int t = border.a > 0 ? std::max(1, px(2)) : 0;
    c.fillRoundRect(t, t, c.width() - 2 * t, c.height() - 2 * t, r, fill);
}

void PicturePainter::dice(Canvas& c, const Picture& p) const {
    c.fillRoundRect(0, 0, c.width(), c.height(), px(8), Colour{90, 90, 90, 255});
    c.fillRoundRect(px(1), px(1), c.width() - px(2), c.height() - px(2), px(7), kWhite);
    // Indexed by the number rolled; row 0 only pads the table. Entries are column and row from 1
    // to 3, which times 10 points gives 10, 20 or 30 on the 40-point face. Unused pairs are zero
    // and are not read, because the loop stops after n pips.
    static const int pips[7][6][2] = {
        {}, {{2, 2}}, {{1, 1}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {3, 1}, {1, 3}, {3, 3}},
        {{1, 1}, {3, 1}, {2, 2}, {1, 3}, {3, 3}}, {{1, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}}};
    // Keeps the table index valid for any seed: 0 becomes 1 and 9 becomes 6.
    int n = std::clamp(p.seed, 1, 6);
    for (int i = 0; i < n; ++i) {
        c.fillCircle(px(pips[n][i][0] * 10), px(pips[n][i][1] * 10), px(4), n == 1 ? Colour{200, 40, 40, 255} : kInk);
    }
}

}  // namespace art
