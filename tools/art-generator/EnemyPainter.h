#pragma once

#include <string>

#include "Canvas.h"

namespace art {

/// Draws an enemy of 64 x 64 points standing on the picture's lower edge (the battle screen puts
/// its feet there). The kind is read from the sprite name ("slime", "bat", "imp", "wisp", "golem",
/// "wolf", "troll"), so each reads apart by its outline; any other name gets a round beast.
void paintEnemy(Canvas& c, int scale, int seed, const std::string& spriteName);

}  // namespace art
