#include "AppIcon.h"

#include "Canvas.h"

namespace art {

void paintAppIcon(Canvas& canvas) {
    const int n = canvas.width();
    // Proportions of a 64-unit grid, so every size draws the same picture.
    auto u = [n](float units) { return static_cast<int>(units * n / 64.0f + 0.5f); };
    const Colour tile{58, 38, 30}, glass{228, 238, 240}, potion{118, 214, 120}, shine{255, 255, 255, 170},
        cork{170, 120, 70}, bubble{200, 250, 200};
    canvas.fillRoundRect(0, 0, n, n, u(12), tile);
    // Neck and cork.
    canvas.fillRect(u(26), u(10), u(12), u(20), glass);
    canvas.fillRoundRect(u(24), u(6), u(16), u(7), u(2), cork);
    // The bulb: glass, then the liquid filling its lower part.
    canvas.fillCircle(u(32), u(40), u(17), glass);
    canvas.fillCircle(u(32), u(40), u(14), potion);
    canvas.fillRect(u(17), u(26), u(30), u(8), glass);
    canvas.fillCircle(u(26), u(33), u(3), glass);
    canvas.fillCircle(u(38), u(33), u(3), glass);
    // Bubbles rising and a highlight on the glass.
    canvas.fillCircle(u(28), u(44), u(3), bubble);
    canvas.fillCircle(u(36), u(38), u(2), bubble);
    canvas.fillCircle(u(24), u(46), u(2), shine);
    canvas.fillRoundRect(u(20), u(36), u(3), u(8), u(1), shine);
}

}  // namespace art
