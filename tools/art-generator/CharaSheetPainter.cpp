/*
 * Paints character sheets and emotion balloons out of plain Canvas fills. The sheet painter
 * derives body and hair colours from the seed, walks the grid and hands each cell to the walking,
 * fighting or fallen figure. The fighting figure is the walking one with a staff on top. Helpers
 * work in points inside a cell, which adds the pixel origin and the scale. Later fills cover
 * earlier ones, so the order of calls decides what lies in front.
 */
#include "CharaSheetPainter.h"

#include "PicturePlan.h"

namespace art {

namespace {

const Colour kInk{40, 32, 28, 255};
const Colour kSkin{250, 218, 186, 255};
const Colour kBoot{70, 52, 40, 255};
const Colour kStaff{150, 110, 70, 255};
const Colour kGem{120, 200, 255, 255};

// The values double as row numbers of the sheet, because paintCharaSheet casts the row straight to
// a Facing; reordering them reorders the sheet.
enum Facing { kDown = 0, kLeft = 1, kRight = 2, kUp = 3 };

/// Draws in one cell with points measured from its top-left corner.
struct Cell {
    // The origin x0, y0 is already in pixels while shape arguments are in points, so only the
    // latter go through px. The canvas is borrowed and must outlive the cell.
    Canvas& c;
    int s;
    int x0, y0;
    int px(int points) const { return points * s; }
    void rect(int x, int y, int w, int h, Colour colour) const { c.fillRect(x0 + px(x), y0 + px(y), px(w), px(h), colour); }
    void round(int x, int y, int w, int h, int r, Colour colour) const {
        c.fillRoundRect(x0 + px(x), y0 + px(y), px(w), px(h), px(r), colour);
    }
    void circle(int x, int y, int r, Colour colour) const { c.fillCircle(x0 + px(x), y0 + px(y), px(r), colour); }
};

/// `stride` is -1 (left foot forward), 0 (standing) or 1 (right foot forward).
void legs(const Cell& k, Facing facing, int stride) {
    if (facing == kLeft || facing == kRight) {
        // In profile the feet part along the walking direction.
        const int dir = facing == kRight ? 1 : -1;
        // Only standing or stepping matters here: both strides part the boots to x 11 and 17, and
        // standing brings them to 13 and 15, overlapping by a point. The swinging arm tells the
        // two steps apart.
        const int spread = stride == 0 ? 1 : 3;
        k.rect(15 - spread * dir - 1, 24, 3, 6, kBoot);
        k.rect(15 + spread * dir - 1, 24, 3, 6, kBoot.lighter(0.15f));
        return;
    }
    // Seen from the front or the back the forward foot is lower and the other lifted.
    const int leftLift = stride == 1 ? 2 : 0;
    // Lifting shortens a boot from below and leaves its top at 24. With stride 1 the left boot
    // ends at 28 and the right at 30.
    const int rightLift = stride == -1 ? 2 : 0;
    k.rect(11, 24, 4, 6 - leftLift, kBoot);
    k.rect(17, 24, 4, 6 - rightLift, kBoot);
}

// Arms swing against the legs. From the front, stride 1 lowers the sleeve at x 7 by a point while
// the right foot leads; in profile the single visible arm moves two points along or against the
// walk.
void arms(const Cell& k, Facing facing, int stride, Colour body) {
    const Colour sleeve = body.darker(0.2f);
    if (facing == kLeft || facing == kRight) {
        const int dir = facing == kRight ? 1 : -1;
        k.rect(15 + stride * dir * 2 - 1, 15, 3, 8, sleeve);
        return;
    }
    k.rect(7, 15 + (stride == 1 ? 1 : 0), 3, 8, sleeve);
    k.rect(22, 15 + (stride == -1 ? 1 : 0), 3, 8, sleeve);
}

void head(const Cell& k, Facing facing, Colour hair) {
    k.circle(16, 9, 7, kSkin);
    switch (facing) {
        // Hair covers the skin but sits one point higher, so a sliver of neck stays visible below
        // it.
        case kUp: k.circle(16, 8, 7, hair); break;
        case kDown:
            k.rect(9, 2, 14, 4, hair);
            k.rect(12, 8, 2, 2, kInk);
            k.rect(18, 8, 2, 2, kInk);
            break;
        case kLeft:
        case kRight: {
            // Mirrors the profile about x 16: facing right, the hair starts at 9 and the eye at
            // 19; facing left, they start at 19 and 11.
            const int dir = facing == kRight ? 1 : -1;
            k.rect(9, 2, 14, 4, hair);
            k.rect(16 - dir * 5 - 2, 4, 4, 7, hair);  // hair falls at the back of the head
            k.rect(16 + dir * 4 - 1, 8, 2, 2, kInk);
            break;
        }
    }
}

// The body goes over the tops of the boots, the arms over the body, and the head last over the
// collar.
void walker(const Cell& k, Facing facing, int stride, Colour body, Colour hair) {
    legs(k, facing, stride);
    const int width = facing == kLeft || facing == kRight ? 10 : 14;
    k.round(16 - width / 2, 13, width, 12, 3, body);
    arms(k, facing, stride, body);
    head(k, facing, hair);
}

/// pose 0 ready (staff held up before the body), 1 raised overhead, 2 struck down in front.
void fighter(const Cell& k, Facing facing, int pose, Colour body, Colour hair) {
    walker(k, facing, pose == 2 ? 1 : 0, body, hair);
    // Only the left-facing row mirrors the staff; the front view holds it on the same side as the
    // right-facing one.
    const int dir = facing == kLeft ? -1 : 1;
    switch (pose) {
        case 0:
            k.rect(16 + dir * 8 - 1, 8, 2, 16, kStaff);
            k.circle(16 + dir * 8, 7, 2, kGem);
            break;
        case 1:
            k.rect(16 + dir * 3 - 1, 0, 2, 14, kStaff);
            k.circle(16 + dir * 3, 1, 3, kGem);
            break;
        default:
            // The shaft is ten points long and must grow away from the body, so facing left its
            // start moves back by its length: it covers 22 to 32 on the right and 0 to 10 on the
            // left.
            k.rect(16 + dir * 6 - (dir > 0 ? 0 : 10), 20, 10, 2, kStaff);
            k.circle(16 + dir * 15, 21, 2, kGem);
            break;
    }
}

/// Lying on the ground; the three cells only shift, so the fallen pose barely breathes.
void fallen(const Cell& k, int column, Colour body, Colour hair) {
    // Columns 0 and 2 draw the same picture; only the middle one sinks by a point.
    const int sink = column == 1 ? 1 : 0;
    k.round(4, 21 + sink, 18, 8, 3, body);
    k.rect(3, 23 + sink, 3, 4, kBoot);
    k.circle(25, 24 + sink, 5, kSkin);
    k.rect(25, 19 + sink, 5, 10, hair);
    k.rect(22, 23 + sink, 2, 1, kInk);
    k.rect(22, 26 + sink, 2, 1, kInk);
}

}  // namespace

void paintCharaSheet(Canvas& c, int scale, int seed) {
    const Colour body = colourFor(seed, 0.6f, 0.8f);
    // The offset of 7 moves the hair about a third of the hue wheel from the body colour, and the
    // lower value keeps it darker.
    const Colour hair = colourFor(seed + 7, 0.55f, 0.45f);
    const int cell = PicturePlan::kCharaCellPt * scale;
    for (int row = 0; row < PicturePlan::kCharaRows; ++row) {
        for (int col = 0; col < PicturePlan::kCharaColumns; ++col) {
            const Cell k{c, scale, col * cell, row * cell};
            const Facing facing = static_cast<Facing>(row);
            if (col < 3) {
                // Columns 0, 1, 2 become strides -1, 0, 1.
                walker(k, facing, col - 1, body, hair);
            } else if (row == kUp) {
                fallen(k, col - 3, body, hair);
            } else {
                fighter(k, facing, col - 3, body, hair);
            }
        }
    }
}

void paintEmotion(Canvas& c, int scale, int emotionId, int frame) {
    static const char* marks[] = {"!", "?", "!?", "...", "#", "zz"};
    const Colour markColour = colourFor(emotionId * 5 + 1, 0.8f, 0.6f);
    // Popping up small, swelling past its size, then settling.
    const int size[3] = {14, 22, 19};
    // Frames past 2 repeat the cycle; a negative frame would index before the array.
    const int s = size[frame % 3];
    // The height is cut to whole points before scaling, so the three sizes give 10, 16 and 14
    // points at any scale.
    const int w = s * scale, h = s * 3 / 4 * scale;
    const int cx = c.width() / 2;
    // The lower edge stays fixed so the balloon swells upwards, and the gap below leaves room for
    // the tail.
    const int bottom = c.height() - 5 * scale;
    const Colour white{255, 255, 255, 255};
    c.fillRoundRect(cx - w / 2 - scale, bottom - h - scale, w + 2 * scale, h + 2 * scale, h / 2, kInk);
    c.fillRoundRect(cx - w / 2, bottom - h, w, h, h / 2 - scale, white);
    // Drawn after the balloon and starting one point inside it, so the white opens the dark
    // outline where the tail joins.
    c.fillTriangle(cx - 3 * scale, bottom - scale, cx + 2 * scale, bottom - scale, cx - 2 * scale, c.height() - scale,
                   white);
    c.text(marks[emotionId % 6], cx, bottom - h / 2, h * 3 / 4, w - 2 * scale, markColour);
}

}  // namespace art
