#pragma once

namespace art {

class Canvas;

/// Draws the application icon (a round-bottomed flask on a rounded tile) to fill a square canvas.
void paintAppIcon(Canvas& canvas);

}  // namespace art
