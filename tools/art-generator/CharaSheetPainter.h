#pragma once

#include "Canvas.h"

namespace art {

/// Draws a walk sheet: four rows (down, left, right, up) of 32-point cells; columns 0-2 are the
/// walk (left foot, standing, right foot), columns 3-5 the battle poses (ready, raised, strike),
/// and the last row's battle columns the fallen pose.
void paintCharaSheet(Canvas& c, int scale, int seed);

/// Draws one frame of an emotion balloon: frame 0 pops up small, frame 1 swells, frame 2 settles.
void paintEmotion(Canvas& c, int scale, int emotionId, int frame);

}  // namespace art
