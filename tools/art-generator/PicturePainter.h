/*
 * Paints planned pictures one at a time, each onto a new canvas that paint() hands over to the
 * caller. The scale is the only state and is not changed by painting, so one painter can serve a
 * whole plan in any order.
 */
#pragma once

#include "Canvas.h"
#include "PicturePlan.h"

#include <memory>

namespace art {

/// \brief Draws one planned picture at a content scale (1 for the small folder, 2 for the large).
class PicturePainter {
public:
    explicit PicturePainter(int scale) : s_(scale) {}

    std::unique_ptr<Canvas> paint(const Picture& picture) const;

private:
    // Converts points to pixels: 24 points are 24 pixels at scale 1 and 48 at scale 2.
    int px(int points) const { return points * s_; }
    void itemIcon(Canvas& c, const Picture& p) const;
    void faceSheet(Canvas& c, const Picture& p) const;
    void enemy(Canvas& c, const Picture& p) const;
    void mapIcon(Canvas& c, const Picture& p, bool highlight) const;
    void shopIcon(Canvas& c, const Picture& p) const;
    void background(Canvas& c, const Picture& p) const;
    void splash(Canvas& c, const Picture& p) const;
    void banner(Canvas& c, const Picture& p) const;
    void badge(Canvas& c, const Picture& p) const;
    void button(Canvas& c, const Picture& p) const;
    void frame(Canvas& c, const Picture& p) const;
    void dice(Canvas& c, const Picture& p) const;
    // Unlike the other drawing methods it fills one cell, not the canvas; x and y are already
    // pixels.
    void face(Canvas& c, int x, int y, int expression, Colour hair) const;

    int s_;
};

}  // namespace art
