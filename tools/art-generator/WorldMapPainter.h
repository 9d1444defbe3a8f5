#pragma once

#include "Canvas.h"
#include "PicturePlan.h"

#include <string>
#include <vector>

namespace art {

/// \brief One place of the world map as the picture plan hands it to the painter.
struct WorldMapMark {
    int x = 0;
    int y = 0;  // points from the bottom, as the game places it
    bool dungeon = false;
};

/// The label text that carries the places ("x y city|dungeon" per line) and its reading.
std::string worldMapLabel(const std::vector<WorldMapMark>& marks);
std::vector<WorldMapMark> worldMapMarks(const std::string& label);

/// Land, sea and forest with a road through every place in id order, so the objects sit on it.
void paintWorldMap(Canvas& c, int scale, const Picture& p);
/// A cave mouth under a hill: dungeons read apart from the round town icons at a glance.
void paintDungeonIcon(Canvas& c, int scale, const Picture& p, bool highlight);

}  // namespace art
