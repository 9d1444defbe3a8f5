/*
 * Carries the places of the world map through a picture's label and paints the map and the dungeon
 * icons. worldMapLabel() writes the text while the plan is built and worldMapMarks() reads it back
 * while painting, so the two must agree on the format. paintWorldMap() works in layers: sea,
 * island, scenery, road, compass, each over the one before. Its scatter comes from a local
 * generator started from the picture's seed, so the order and number of draws are part of the
 * result.
 */
#include "WorldMapPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace art {

namespace {

const Colour kSea{92, 150, 196, 255};
const Colour kLand{150, 190, 110, 255};
const Colour kRoad{214, 190, 140, 255};
const Colour kInk{40, 32, 28, 255};

/// A small deterministic generator, so both folders and every build draw the same map.
struct Dice {
    unsigned state;
    int next(int n) {
        // Unsigned arithmetic wraps around by definition, so overflow here is intended. The result
        // is taken from above bit 16 because the low bits of such a generator repeat quickly. It
        // lies in 0 to n - 1, and an n below 1 gives 0.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(std::max(1, n)));
    }
};

void road(Canvas& c, int x1, int y1, int x2, int y2, int width) {
    // Stamps discs about one radius apart so that they merge into a band: width 8 over 100 pixels
    // gives 25 steps of 4. The two minimums prevent a division by zero for very thin roads and for
    // two places at the same spot.
    const int steps = std::max(1, static_cast<int>(std::hypot(x2 - x1, y2 - y1) / std::max(1, width / 2)));
    for (int i = 0; i <= steps; ++i) {
        const int x = x1 + (x2 - x1) * i / steps;
        const int y = y1 + (y2 - y1) * i / steps;
        c.fillCircle(x, y, width / 2, kRoad);
    }
}

}  // namespace

std::string worldMapLabel(const std::vector<WorldMapMark>& marks) {
    std::string label;
    for (const WorldMapMark& m : marks)
        label += std::to_string(m.x) + " " + std::to_string(m.y) + (m.dungeon ? " dungeon\n" : " city\n");
    return label;
}

std::vector<WorldMapMark> worldMapMarks(const std::string& label) {
    std::vector<WorldMapMark> marks;
    std::stringstream in(label);
    std::string type;
    WorldMapMark m;
    // Stops at the first entry that does not parse; an empty label gives no places. Spaces and
    // line breaks count alike.
    while (in >> m.x >> m.y >> type) {
        m.dungeon = type == "dungeon";
        marks.push_back(m);
    }
    return marks;
}

void paintWorldMap(Canvas& c, int s, const Picture& p) {
    c.fill(kSea);
    const int w = c.width(), h = c.height();
    // One big island with a ragged coast of overlapping discs.
    Dice dice{static_cast<unsigned>(p.seed) + 7u};
    c.fillRoundRect(w / 12, h / 12, w * 10 / 12, h * 10 / 12, 40 * s, kLand);
    for (int i = 0; i < 28; ++i) {
        const int edge = dice.next(4);
        const int along = dice.next(std::max(w, h));
        const int r = (18 + dice.next(26)) * s;
        // Both coordinates start from the same number; then the side chosen by edge fixes one of
        // them on the border of the land rectangle, so the discs roughen its coast.
        int x = along % w, y = along % h;
        if (edge == 0) y = h / 12;
        if (edge == 1) y = h * 11 / 12;
        if (edge == 2) x = w / 12;
        if (edge == 3) x = w * 11 / 12;
        c.fillCircle(x, y, r, kLand);
    }
    // Forests and hills scattered over the land, kept off the places.
    const std::vector<WorldMapMark> marks = worldMapMarks(p.label);
    for (int i = 0; i < 60; ++i) {
        const int x = w / 8 + dice.next(w * 6 / 8), y = h / 8 + dice.next(h * 6 / 8);
        // Places are measured from the bottom but the canvas from the top, hence h - y: at scale 1
        // and height 600, y = 100 is row 500. Scenery within 44 points of a place is dropped.
        bool nearPlace = false;
        for (const WorldMapMark& m : marks)
            nearPlace = nearPlace || std::hypot(x - m.x * s, y - (h - m.y * s)) < 44.0 * s;
        // The position was drawn before this test, so moving a place hides or reveals scenery near
        // it but does not shift the rest.
        if (nearPlace) continue;
        if (i % 3 == 0) {
            c.fillTriangle(x - 14 * s, y + 8 * s, x + 14 * s, y + 8 * s, x, y - 12 * s, Colour{140, 150, 120, 255});
        } else {
            c.fillCircle(x, y, 9 * s, Colour{70, 130, 70, 255});
            c.fillCircle(x + 7 * s, y + 4 * s, 7 * s, Colour{60, 115, 60, 255});
        }
    }
    // Starts at 1 to join each place to the one before it; with fewer than two places there is no
    // road.
    for (std::size_t i = 1; i < marks.size(); ++i)
        road(c, marks[i - 1].x * s, h - marks[i - 1].y * s, marks[i].x * s, h - marks[i].y * s, 8 * s);
    // A compass, so north reads the same on every screenshot.
    const int cx = w - 40 * s, cy = 40 * s;
    c.fillCircle(cx, cy, 18 * s, Colour{250, 245, 230, 255});
    c.fillTriangle(cx - 6 * s, cy, cx + 6 * s, cy, cx, cy - 16 * s, Colour{180, 50, 40, 255});
    c.fillTriangle(cx - 6 * s, cy, cx + 6 * s, cy, cx, cy + 16 * s, kInk);
}

void paintDungeonIcon(Canvas& c, int s, const Picture& p, bool highlight) {
    if (highlight) c.fillCircle(24 * s, 24 * s, 24 * s, Colour{255, 240, 120, 220});
    Colour hill = colourFor(p.seed + 50, 0.35f, 0.55f);
    if (highlight) hill = hill.lighter(0.3f);
    // The darker triangle is larger on all sides and shows as an outline around the hill drawn
    // next.
    c.fillTriangle(2 * s, 42 * s, 46 * s, 42 * s, 24 * s, 6 * s, hill.darker(0.3f));
    c.fillTriangle(6 * s, 42 * s, 42 * s, 42 * s, 24 * s, 10 * s, hill);
    c.fillRoundRect(16 * s, 26 * s, 16 * s, 16 * s, 7 * s, kInk);
    c.fillRect(12 * s, 41 * s, 24 * s, 3 * s, hill.darker(0.45f));
}

}  // namespace art
