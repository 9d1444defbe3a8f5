/*
 * Paints the shop room from back to front, with the level deciding how much is in it and how fine
 * it looks. The wall fills the whole canvas, then come floor, shelves, decoration and the counter.
 * Heights are given in points from the lower edge and turned into canvas rows, so a taller canvas
 * only gains wall at the top. Only the scale is kept between calls, and it must be at least 1,
 * because the stripe and plank loops advance by scaled steps.
 */
#include "MyShopPainter.h"

#include <algorithm>

#include "Colour.h"

namespace art {

namespace {

const Colour kWood{150, 98, 58, 255};
const Colour kDarkWood{96, 60, 36, 255};
const Colour kGold{226, 186, 92, 255};

}  // namespace

void MyShopPainter::paint(Canvas& c, int level) const {
    // Levels outside 1 to 9 are drawn as the nearest end. Shelf rows stop growing at 3, but the
    // goods on each keep increasing.
    level = std::clamp(level, 1, 9);
    wall(c, level);
    floor(c, level);
    // Shelves on the back wall: one row per level, more goods on each as the shop grows.
    const int rows = std::min(level, 3);
    for (int row = 0; row < rows; ++row) {
        // Rows stand 300, 352 and 404 points above the lower edge.
        const int bottom = 300 + row * 52;
        shelf(c, 16, bottom, 130, level, row);
        // Passing row + 3 gives the right-hand shelf other colours than the left one, while the
        // order of goods stays the same because it repeats every three.
        shelf(c, 174, bottom, 130, level, row + 3);
    }
    decoration(c, level);
    counter(c, level);
}

void MyShopPainter::wall(Canvas& c, int level) const {
    // Plain plaster at first, warmer panelling later.
    const Colour plaster = level >= 3 ? Colour{238, 214, 172, 255} : level == 2 ? Colour{232, 222, 196, 255}
                                                                                : Colour{224, 220, 206, 255};
    c.fill(plaster);
    const Colour stripe = plaster.darker(0.06f);
    // Since y counts from the top, the floor line's row is also the height of the stripes above
    // it.
    for (int x = 0; x < c.width(); x += px(20)) c.fillRect(x, 0, px(10), fromBottom(c, 260), stripe);
    // Wainscot under the shelves.
    c.fillRect(0, fromBottom(c, 290), c.width(), px(30), kWood.lighter(0.15f));
    // The floor is painted afterwards from 260 down, so only the upper two of these four points
    // remain visible.
    c.fillRect(0, fromBottom(c, 262), c.width(), px(4), kDarkWood);
}

void MyShopPainter::floor(Canvas& c, int level) const {
    const int top = fromBottom(c, 260);
    const Colour plank = level >= 2 ? kWood : kWood.darker(0.1f);
    c.fillRect(0, top, c.width(), c.height() - top, plank);
    for (int y = top + px(18); y < c.height(); y += px(18)) c.fillRect(0, y, c.width(), std::max(1, px(1)), plank.darker(0.25f));
    for (int i = 0; i < 12; ++i) {
        // Twelve plank joints go over eight rows, so the first four rows get two each: row 0 has
        // them at x 0 and 104. The multiplier 53 scatters them without random numbers, so the
        // picture comes out the same each time.
        const int y = top + px(18) * (i % 8);
        const int x = px((i * 53) % 320);
        c.fillRect(x, y, std::max(1, px(1)), px(18), plank.darker(0.25f));
    }
    if (level >= 3) {
        // A rug in front of the counter.
        c.fillRoundRect(px(60), fromBottom(c, 250), px(200), px(40), px(10), Colour{150, 52, 60, 255});
        // The gold border lies 8 points inside the rug at the sides and 4 at the top and bottom.
        c.strokeRect(px(68), fromBottom(c, 246), px(184), px(32), px(2), kGold);
    }
}

void MyShopPainter::shelf(Canvas& c, int x, int bottom, int width, int level, int row) const {
    // This is the board's upper edge; goods are measured upwards from it and the brackets
    // downwards.
    const int board = fromBottom(c, bottom);
    c.fillRect(px(x), board, px(width), px(6), kDarkWood);
    c.fillRect(px(x + 4), board + px(6), px(4), px(8), kDarkWood.darker(0.2f));
    c.fillRect(px(x + width - 8), board + px(6), px(4), px(8), kDarkWood.darker(0.2f));
    // Goods: bottles, jars and parcels in the item colours.
    const int goods = 3 + level;
    // More goods share the same width: 4 goods stand 29 points apart at level 1, while 12 stand 9
    // apart at level 9, where later ones partly cover their neighbours.
    const int step = (width - 12) / goods;
    for (int i = 0; i < goods; ++i) {
        const Colour colour = colourFor(row * 7 + i * 3 + level, 0.6f, 0.85f);
        const int gx = px(x + 8 + i * step);
        // Adding the row shifts the sequence, so shelves above one another start with different
        // goods.
        switch ((i + row) % 3) {
            case 0:  // a bottle
                c.fillRoundRect(gx, board - px(26), px(12), px(26), px(4), colour);
                c.fillRect(gx + px(4), board - px(32), px(4), px(6), colour.darker(0.3f));
                c.fillRect(gx + px(2), board - px(22), px(3), px(12), colour.lighter(0.4f));
                break;
            case 1:  // a jar
                c.fillCircle(gx + px(7), board - px(9), px(8), colour);
                c.fillRect(gx + px(2), board - px(19), px(10), px(4), kDarkWood);
                break;
            default:  // a parcel
                c.fillRect(gx, board - px(16), px(14), px(16), colour.darker(0.1f));
                c.fillRect(gx + px(6), board - px(16), px(2), px(16), kGold);
                break;
        }
    }
}

void MyShopPainter::counter(Canvas& c, int level) const {
    const int top = fromBottom(c, 282);
    const Colour front = level >= 2 ? kWood.lighter(0.1f) : kWood;
    c.fillRoundRect(px(40), top, px(240), px(14), px(4), kDarkWood);
    c.fillRect(px(48), top + px(14), px(224), px(46), front);
    // Four panels of 46 points, starting at 56, 110, 164 and 218, stay inside the front, which
    // runs from 48 to 272.
    for (int i = 0; i < 4; ++i) c.strokeRect(px(56 + i * 54), top + px(20), px(46), px(34), px(2), front.darker(0.25f));
    // The till and a display jar on the counter.
    c.fillRect(px(220), top - px(18), px(34), px(18), Colour{120, 120, 130, 255});
    c.fillRect(px(224), top - px(14), px(26), px(6), Colour{60, 180, 120, 255});
    c.fillCircle(px(80), top - px(10), px(10), colourFor(level * 5, 0.6f, 0.9f));
    if (level >= 2) c.fillRoundRect(px(130), top - px(20), px(50), px(20), px(6), kGold);
}

void MyShopPainter::decoration(Canvas& c, int level) const {
    // The sign with a flask on the wall above the shelves.
    const int signTop = fromBottom(c, 470);
    c.fillRoundRect(px(110), signTop, px(100), px(34), px(8), kDarkWood);
    // Four points smaller on each side than the dark board, which leaves a frame.
    c.fillRoundRect(px(114), signTop + px(4), px(92), px(26), px(6), kWood.lighter(0.3f));
    c.fillCircle(px(160), signTop + px(20), px(8), Colour{90, 170, 220, 255});
    c.fillRect(px(157), signTop + px(6), px(6), px(8), Colour{90, 170, 220, 255});
    if (level >= 2) {
        // A window with curtains on either side of the sign.
        for (int x : {24, 236}) {
            c.fillRect(px(x), fromBottom(c, 480), px(60), px(60), Colour{170, 214, 240, 255});
            c.strokeRect(px(x), fromBottom(c, 480), px(60), px(60), px(4), kDarkWood);
            c.fillRect(px(x + 28), fromBottom(c, 480), px(4), px(60), kDarkWood);
            // Curtains come after the window and reach 4 points past it above and below, so they
            // hide the outer parts of its frame.
            c.fillRect(px(x - 6), fromBottom(c, 484), px(14), px(68), Colour{170, 60, 70, 255});
            c.fillRect(px(x + 52), fromBottom(c, 484), px(14), px(68), Colour{170, 60, 70, 255});
        }
    }
    if (level >= 3) {
        // A lamp hanging from the ceiling.
        c.fillRect(px(159), 0, px(2), fromBottom(c, 520), kDarkWood);
        // The cord ends at the base of the shade, so the shade covers its last stretch, and the
        // bulb drawn next peeks out underneath.
        c.fillTriangle(px(140), fromBottom(c, 520), px(180), fromBottom(c, 520), px(160), fromBottom(c, 540), kGold);
        c.fillCircle(px(160), fromBottom(c, 516), px(6), Colour{255, 236, 160, 255});
    }
}

}  // namespace art
