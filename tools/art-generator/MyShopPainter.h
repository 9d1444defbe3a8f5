#pragma once

#include "Canvas.h"

namespace art {

/// \brief The inside of the player's shop, one picture per shop level: more shelves and goods,
/// and a finer room, as the level rises.
///
/// The picture is 320 x 568 points, anchored at the bottom of the screen. The bars cover its
/// bottom 106 points and the sub-menu the next hundred, so the room's interesting part (shelves,
/// counter, keeper's corner) sits in the band that both 480- and 568-point screens show.
class MyShopPainter {
public:
    explicit MyShopPainter(int scale) : s_(scale) {}
    void paint(Canvas& c, int level) const;

private:
    int px(int points) const { return points * s_; }
    /// Canvas y (top down) of a height measured in points from the picture's bottom.
    int fromBottom(const Canvas& c, int points) const { return c.height() - px(points); }
    void wall(Canvas& c, int level) const;
    void floor(Canvas& c, int level) const;
    void shelf(Canvas& c, int x, int bottom, int width, int level, int row) const;
    void counter(Canvas& c, int level) const;
    void decoration(Canvas& c, int level) const;

    int s_;
};

}  // namespace art
