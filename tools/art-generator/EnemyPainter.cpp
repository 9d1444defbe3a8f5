/*
 * Paints one enemy from a few overlapping shapes. The sprite name picks the drawing function
 * through a small table, with a round beast as the fallback, and the seed picks the body colour.
 * The functions share a Pen that turns points into pixels, and they derive most shades from the
 * body colour, so one kind can appear in many colours. Parts behind are drawn first.
 */
#include "EnemyPainter.h"

#include "Colour.h"

namespace art {

namespace {

const Colour kInk{40, 32, 28, 255};
const Colour kWhite{255, 255, 255, 255};

/// Points to pixels and the shapes every kind shares.
struct Pen {
    // Borrowed for the length of one paintEnemy call; the pen never owns the canvas.
    Canvas& c;
    int s;
    int px(int points) const { return points * s; }
    void circle(int x, int y, int r, Colour colour) const { c.fillCircle(px(x), px(y), px(r), colour); }
    void rect(int x, int y, int w, int h, Colour colour) const {
        c.fillRect(px(x), px(y), px(w), px(h), colour);
    }
    void round(int x, int y, int w, int h, int r, Colour colour) const {
        c.fillRoundRect(px(x), px(y), px(w), px(h), px(r), colour);
    }
    void tri(int x1, int y1, int x2, int y2, int x3, int y3, Colour colour) const {
        c.fillTriangle(px(x1), px(y1), px(x2), px(y2), px(x3), px(y3), colour);
    }
    /// Two eyes with pupils looking at the party below.
    void eyes(int x, int y, int gap, int r, Colour white = kWhite) const {
        circle(x - gap, y, r, white);
        circle(x + gap, y, r, white);
        // Pupils sit half a radius below the centre. Integer halving turns an eye radius of 3 into
        // a pupil of 1, and the fallback keeps a pupil when the radius is 1.
        circle(x - gap, y + r / 2, r / 2 > 0 ? r / 2 : 1, kInk);
        circle(x + gap, y + r / 2, r / 2 > 0 ? r / 2 : 1, kInk);
    }
};

// Matches the word anywhere in the name, and case counts.
bool named(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

// A dome on a wide, flat base, drawn first in a darker shade and then slightly smaller, which
// leaves the dark rim.
void slime(const Pen& p, Colour body) {
    p.circle(32, 44, 20, body.darker(0.3f));
    p.round(10, 44, 44, 20, 6, body.darker(0.3f));
    p.circle(32, 45, 18, body);
    p.round(12, 45, 40, 18, 6, body);
    p.circle(24, 36, 4, body.lighter(0.5f));
    p.eyes(32, 46, 8, 4);
}

// Wings come first so that the round body hides their inner corners.
void bat(const Pen& p, Colour body) {
    p.tri(30, 30, 2, 16, 10, 44, body.darker(0.3f));
    p.tri(34, 30, 62, 16, 54, 44, body.darker(0.3f));
    p.circle(32, 34, 12, body);
    p.tri(23, 26, 27, 12, 31, 24, body);
    p.tri(33, 24, 37, 12, 41, 26, body);
    p.eyes(32, 33, 5, 3, Colour{255, 230, 120, 255});
    p.round(22, 58, 20, 5, 2, Colour{0, 0, 0, 70});  // it flies: only its shadow is on the ground
}

void imp(const Pen& p, Colour body) {
    p.tri(18, 22, 22, 4, 28, 18, body.darker(0.35f));
    p.tri(36, 18, 42, 4, 46, 22, body.darker(0.35f));
    p.circle(32, 26, 14, body);
    p.round(20, 36, 24, 20, 6, body);
    p.rect(22, 54, 6, 10, body.darker(0.3f));
    p.rect(36, 54, 6, 10, body.darker(0.3f));
    p.tri(44, 44, 60, 34, 56, 48, Colour{255, 170, 60, 255});  // a flame in its hand
    p.eyes(32, 25, 6, 3, Colour{255, 240, 140, 255});
}

void wisp(const Pen& p, Colour body) {
    // The wide base of this flame tip disappears under the body circle drawn next.
    p.tri(32, 2, 16, 40, 48, 40, body.lighter(0.3f));
    p.circle(32, 42, 18, body);
    p.tri(18, 48, 26, 64, 32, 52, body);
    p.tri(32, 52, 38, 64, 46, 48, body);
    p.circle(32, 42, 10, body.lighter(0.45f));
    p.eyes(32, 42, 6, 3);
}

void golem(const Pen& p, Colour body) {
    p.round(14, 8, 36, 26, 4, body);
    p.round(6, 30, 52, 24, 4, body.darker(0.15f));
    p.round(0, 30, 12, 28, 3, body.darker(0.3f));
    p.round(52, 30, 12, 28, 3, body.darker(0.3f));
    p.rect(14, 54, 12, 10, body.darker(0.3f));
    p.rect(38, 54, 12, 10, body.darker(0.3f));
    // A dark slit with two glowing bars replaces the shared eyes.
    p.rect(20, 18, 24, 5, kInk);
    p.rect(22, 19, 6, 3, Colour{120, 230, 255, 255});
    p.rect(36, 19, 6, 3, Colour{120, 230, 255, 255});
}

void wolf(const Pen& p, Colour body) {
    p.round(8, 30, 44, 22, 10, body);
    p.tri(48, 34, 63, 20, 58, 40, body.darker(0.2f));  // tail
    p.circle(16, 28, 12, body);
    p.tri(6, 20, 8, 6, 16, 18, body.darker(0.3f));
    p.tri(18, 18, 24, 6, 26, 20, body.darker(0.3f));
    p.tri(2, 30, 12, 28, 8, 38, body.darker(0.2f));  // muzzle
    p.rect(12, 50, 6, 14, body.darker(0.3f));
    p.rect(40, 50, 6, 14, body.darker(0.3f));
    // The wolf is seen from the side with its head at the left, so it gets one eye by hand instead
    // of the pair from eyes().
    p.circle(14, 26, 3, Colour{255, 220, 90, 255});
    p.circle(14, 27, 1, kInk);
}

void troll(const Pen& p, Colour body) {
    p.circle(32, 16, 12, body);
    p.round(12, 24, 40, 30, 10, body.darker(0.1f));
    p.round(2, 28, 12, 26, 5, body.darker(0.25f));
    p.round(50, 28, 12, 26, 5, body.darker(0.25f));
    p.rect(16, 52, 12, 12, body.darker(0.3f));
    p.rect(36, 52, 12, 12, body.darker(0.3f));
    p.circle(22, 30, 4, Colour{90, 160, 70, 255});  // moss
    p.circle(42, 40, 5, Colour{90, 160, 70, 255});
    p.eyes(32, 14, 5, 3);
}

void beast(const Pen& p, Colour body) {
    p.circle(32, 38, 24, body);
    // As wide as the circle, 8 to 56, so the lower half is squared off and the beast stands flat
    // on the bottom edge at 64.
    p.rect(8, 38, 48, 26, body);
    p.eyes(32, 32, 9, 5);
}

}  // namespace

void paintEnemy(Canvas& c, int scale, int seed, const std::string& spriteName) {
    const Pen p{c, scale};
    const Colour body = colourFor(seed + 50, 0.65f, 0.75f);
    struct Kind {
        const char* word;
        void (*paint)(const Pen&, Colour);
    };
    // The first match wins, so order matters when a name holds two words: "slime_bat" is drawn as
    // a slime. A new kind needs a function of this signature and a row here.
    const Kind kinds[] = {{"slime", slime}, {"bat", bat},   {"imp", imp},    {"wisp", wisp},
                          {"golem", golem}, {"wolf", wolf}, {"troll", troll}};
    for (const Kind& kind : kinds) {
        if (named(spriteName, kind.word)) {
            kind.paint(p, body);
            return;
        }
    }
    beast(p, body);
}

}  // namespace art
