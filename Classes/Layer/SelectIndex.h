#pragma once

#include "Scenes.h"

namespace layer {

/// \brief The global menu's screen index, also used by the scene-change event and the scripts.
enum SelectIndex : int {
    IndexCity = 1,
    IndexCityShop = 2,
    IndexAdventure = 3,
    IndexAlchemy = 4,
    IndexMyShop = 5,
    IndexBook = 6,
    IndexEtc = 7,
    IndexAdventureMap = 8,
    IndexEvent = 9,
};

/// The screen a menu index opens. False for a value outside the table: scripts pass plain
/// integers, so an index can be anything.
bool scenesForSelectIndex(int index, Scenes* out);

}  // namespace layer
