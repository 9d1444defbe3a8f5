/*
 * Chooses an outline for an item from its table words and draws that outline as a small icon. The
 * choice and the drawing meet only in the ItemShape value. Drawing goes through ShapePen, which
 * scales points to pixels and gives circles and rounded boxes a dark rim; triangles and plain
 * rectangles have none, so shapes built from them lay down a larger dark piece first. All tones
 * come from the one item colour.
 */
#include "ItemShapes.h"

#include <cmath>
#include <map>

namespace art {

// The most specific rule comes first: type, then subCategory, then category, then a coin for
// whatever is left. A recipe with subCategory "sword" is therefore still a scroll.
ItemShape itemShapeFor(const std::string& type, const std::string& category, const std::string& subCategory) {
    if (type == "recipe") return ItemShape::Scroll;
    if (type == "compound_item") return ItemShape::Flask;
    if (type == "shop_decorate") return ItemShape::Vase;
    // Built once, on the first call that gets this far, and only read afterwards.
    static const std::map<std::string, ItemShape> byGroup = {
        {"herb", ItemShape::Leaf},        {"ore", ItemShape::Ore},
        {"mineral", ItemShape::Ore},      {"water", ItemShape::Drop},
        {"wood", ItemShape::Log},         {"cloth", ItemShape::Cloth},
        {"fruit", ItemShape::Berry},      {"food_material", ItemShape::Grain},
        {"soup", ItemShape::Bowl},        {"bread", ItemShape::Bread},
        {"sweet", ItemShape::Berry},      {"drink", ItemShape::Flask},
        {"medicine", ItemShape::Flask},   {"potion", ItemShape::Flask},
        {"tool", ItemShape::Flask},       {"metal", ItemShape::Ingot},
        {"accessory", ItemShape::Ribbon}, {"sword", ItemShape::Blade},
        {"bow", ItemShape::Blade},        {"staff", ItemShape::Staff},
        {"shield", ItemShape::Shield},    {"head", ItemShape::Shield},
        {"armor", ItemShape::Shield},     {"arm", ItemShape::Shield},
        {"shoes", ItemShape::Shield},     {"ornament", ItemShape::Ring},
        {"key", ItemShape::Key},          {"letter", ItemShape::Letter},
        {"decorate", ItemShape::Vase},
    };
    auto it = byGroup.find(subCategory);
    if (it != byGroup.end()) return it->second;
    // Reached when the finer group is not in the map: an unlisted group under "weapon" still
    // becomes a blade.
    if (category == "material") return ItemShape::Ore;
    if (category == "food") return ItemShape::Bowl;
    if (category == "goods") return ItemShape::Flask;
    if (category == "weapon") return ItemShape::Blade;
    return ItemShape::Coin;
}

namespace {

// Each shape is drawn twice: once a little larger in the edge colour, then in its own colour.
class ShapePen {
public:
    ShapePen(Canvas& c, int scale) : c_(c), s_(scale) {}
    // Rounds to the nearest pixel by adding a half before the cast, which holds for coordinates of
    // zero or more. A bead at 23.52 points lands on pixel 47 at scale 2.
    int px(float points) const { return static_cast<int>(points * static_cast<float>(s_) + 0.5f); }
    void circle(float x, float y, float r, Colour fill, Colour edge) {
        // The rim is one point wide at every scale because the point is added before scaling.
        c_.fillCircle(px(x), px(y), px(r + 1), edge);
        c_.fillCircle(px(x), px(y), px(r), fill);
    }
    void round(float x, float y, float w, float h, float r, Colour fill, Colour edge) {
        // One point is added on each side, hence two on the width and height, and the corner
        // radius grows too so the rim stays even round the corners.
        c_.fillRoundRect(px(x - 1), px(y - 1), px(w + 2), px(h + 2), px(r + 1), edge);
        c_.fillRoundRect(px(x), px(y), px(w), px(h), px(r), fill);
    }
    void rect(float x, float y, float w, float h, Colour fill) {
        c_.fillRect(px(x), px(y), px(w), px(h), fill);
    }
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, Colour fill) {
        c_.fillTriangle(px(x1), px(y1), px(x2), px(y2), px(x3), px(y3), fill);
    }

private:
    Canvas& c_;
    int s_;
};

}  // namespace

// There is no default case, so a new ItemShape draws nothing until it gets a case here.
void drawItemShape(Canvas& c, ItemShape shape, Colour colour, int scale) {
    ShapePen p(c, scale);
    const Colour edge = colour.darker(0.55f);
    const Colour light = colour.lighter(0.35f);
    switch (shape) {
        case ItemShape::Leaf:
            p.circle(13, 17, 9, colour, edge);
            p.circle(19, 13, 9, colour, edge);
            // Repaints the first disc without a rim, wiping out the arc that the second disc's rim
            // drew across it, so the two read as one leaf.
            p.circle(13, 17, 8, colour, colour);
            p.rect(9, 22, 14, 2, edge);
            p.triangle(6, 28, 9, 23, 11, 25, edge);
            break;
        case ItemShape::Ore:
            // Both dark peaks go down before either coloured one; otherwise the second outline
            // would cut across the first peak.
            p.triangle(3, 26, 11, 6, 20, 26, edge);
            p.triangle(12, 27, 21, 7, 29, 27, edge);
            p.triangle(5, 25, 11, 9, 18, 25, colour);
            p.triangle(14, 26, 21, 10, 27, 26, colour);
            p.circle(17, 21, 4, light, colour);
            break;
        case ItemShape::Drop:
            // A tall drop with a small one beside it: no neck and no rim, unlike a flask.
            p.triangle(20, 2, 12, 19, 28, 19, edge);
            p.circle(20, 22, 8, colour, edge);
            // Must follow the circle: it covers the rim at the top of the round part, so tip and
            // belly join without a line.
            p.triangle(20, 5, 14, 19, 26, 19, colour);
            p.circle(17, 21, 2, light, light);
            p.triangle(7, 6, 3, 14, 11, 14, edge);
            p.circle(7, 15, 4, colour, edge);
            p.triangle(7, 8, 5, 14, 9, 14, colour);
            break;
        case ItemShape::Log:
            p.round(4, 10, 22, 12, 5, colour, edge);
            // The cut end is drawn after the trunk to cover its right end, with a dark core in the
            // middle.
            p.circle(25, 16, 6, light, edge);
            p.circle(25, 16, 2, edge, edge);
            break;
        case ItemShape::Cloth:
            p.round(6, 5, 20, 22, 3, colour, edge);
            p.rect(6, 12, 20, 2, light);
            p.rect(6, 19, 20, 2, light);
            break;
        case ItemShape::Berry:
            p.circle(11, 19, 7, colour, edge);
            p.circle(21, 19, 7, colour, edge);
            p.circle(16, 12, 7, colour, edge);
            p.triangle(14, 5, 20, 3, 18, 8, edge);
            break;
        case ItemShape::Grain:
            p.round(8, 9, 16, 19, 6, colour, edge);
            p.rect(12, 5, 8, 5, edge);
            p.rect(9, 16, 14, 2, light);
            break;
        case ItemShape::Bowl:
            p.round(4, 13, 24, 5, 2, edge, edge);
            p.triangle(5, 15, 27, 15, 16, 28, edge);
            p.triangle(7, 16, 25, 16, 16, 26, colour);
            // The light band goes last and hides the seam between the rim and the basin.
            p.round(6, 11, 20, 4, 2, light, edge);
            break;
        case ItemShape::Bread:
            p.round(3, 11, 26, 14, 7, colour, edge);
            p.rect(10, 13, 2, 8, light);
            p.rect(15, 12, 2, 9, light);
            p.rect(20, 13, 2, 8, light);
            break;
        case ItemShape::Flask:
            p.circle(16, 20, 9, colour, edge);
            // The neck reaches down to 14 and the belly starts at 11, so they overlap and leave no
            // gap.
            p.round(13, 4, 6, 10, 1, colour, edge);
            p.rect(12, 3, 8, 2, edge);
            p.circle(13, 18, 2, light, light);
            break;
        case ItemShape::Ingot:
            p.triangle(2, 24, 8, 10, 8, 24, edge);
            p.triangle(30, 24, 24, 10, 24, 24, edge);
            p.round(7, 10, 18, 14, 1, colour, edge);
            p.rect(9, 12, 14, 3, light);
            break;
        case ItemShape::Ribbon:
            p.triangle(16, 14, 4, 7, 4, 21, edge);
            p.triangle(16, 14, 28, 7, 28, 21, edge);
            // The coloured loops stop a point short of the middle at 16, and the knot then covers
            // the spot where they meet.
            p.triangle(15, 14, 6, 9, 6, 19, colour);
            p.triangle(17, 14, 26, 9, 26, 19, colour);
            p.circle(16, 14, 3, light, edge);
            p.triangle(14, 16, 10, 28, 16, 24, edge);
            p.triangle(18, 16, 22, 28, 16, 24, edge);
            break;
        case ItemShape::Blade:
            // Two dark triangles sharing the tip make the slanting blade, and a thin coloured one
            // inside leaves them showing as its edge. Guard and pommel follow so that they cover
            // the lower end.
            p.triangle(26, 2, 22, 2, 8, 20, edge);
            p.triangle(26, 2, 26, 6, 12, 24, edge);
            p.triangle(24, 4, 10, 21, 11, 22, colour);
            p.round(5, 19, 10, 3, 1, edge, edge);
            p.round(4, 23, 5, 5, 2, edge, edge);
            p.rect(8, 20, 4, 4, light);
            break;
        case ItemShape::Staff:
            p.rect(15, 10, 3, 20, edge);
            // One point wide inside a three-point shaft, which leaves a point of edge on either
            // side.
            p.rect(16, 11, 1, 18, colour.darker(0.2f));
            p.circle(16, 7, 5, colour, edge);
            p.circle(15, 6, 2, light, light);
            break;
        case ItemShape::Shield:
            p.round(6, 4, 20, 14, 3, colour, edge);
            p.triangle(5, 16, 27, 16, 16, 29, edge);
            // Starts at the same height as the dark triangle and covers the lower rim of the
            // plate, joining plate and point.
            p.triangle(7, 16, 25, 16, 16, 27, colour);
            p.rect(15, 6, 2, 18, light);
            break;
        case ItemShape::Ring:
            // A band of beads, open in the middle, with a stone on top.
            for (int i = 0; i < 18; ++i) {
                // Canvas offers no hollow circle, so beads form the band. They stand 20 degrees
                // apart on a radius of 8, about 2.8 points from each other, and being 4 points
                // wide they overlap into a closed ring.
                const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 18.0f;
                p.circle(16 + 8 * std::cos(a), 19 + 8 * std::sin(a), 2, colour, edge);
            }
            p.circle(16, 9, 4, light, edge);
            break;
        case ItemShape::Scroll:
            p.round(7, 6, 18, 20, 2, colour, edge);
            // The rolls stick out three points on either side of the sheet and are drawn after it
            // to cover its ends.
            p.round(4, 4, 24, 5, 2, light, edge);
            p.round(4, 23, 24, 5, 2, light, edge);
            p.rect(10, 12, 12, 1, edge);
            p.rect(10, 16, 12, 1, edge);
            break;
        case ItemShape::Key:
            p.circle(10, 12, 6, colour, edge);
            // The hole is painted in the edge colour, not cut out, since a fill cannot make pixels
            // transparent again.
            p.circle(10, 12, 2, edge, edge);
            p.round(14, 11, 14, 3, 1, colour, edge);
            p.rect(22, 14, 2, 5, edge);
            p.rect(26, 14, 2, 4, edge);
            break;
        case ItemShape::Letter:
            p.round(4, 8, 24, 17, 2, colour, edge);
            // The dark flap is slightly larger than the light one, and what shows between them is
            // the fold line.
            p.triangle(4, 9, 28, 9, 16, 19, edge);
            p.triangle(6, 9, 26, 9, 16, 17, light);
            break;
        case ItemShape::Vase:
            p.circle(16, 20, 8, colour, edge);
            p.round(12, 5, 8, 10, 2, colour, edge);
            p.round(10, 3, 12, 3, 1, light, edge);
            break;
        case ItemShape::Coin:
            p.circle(16, 16, 11, colour, edge);
            // Passing the item colour as the edge makes the inner rim vanish into the coin's face.
            p.circle(16, 16, 7, light, colour);
            break;
    }
}

}  // namespace art
