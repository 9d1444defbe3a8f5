/*
 * Translates a menu index into a screen through a fixed table, with no state.
 */
#include "Layer/SelectIndex.h"

namespace layer {

bool scenesForSelectIndex(int index, Scenes* out) {
    Scenes target;
    switch (index) {
        case IndexCity: target = Scenes::City; break;
        case IndexCityShop: target = Scenes::Shop; break;
        case IndexAdventure: target = Scenes::Adventure; break;
        case IndexAlchemy: target = Scenes::Alchemy; break;
        case IndexMyShop: target = Scenes::MyShop; break;
        case IndexBook: target = Scenes::Book; break;
        case IndexEtc: target = Scenes::Etc; break;
        case IndexAdventureMap: target = Scenes::AdventureMap; break;
        case IndexEvent: target = Scenes::Event; break;
        default: return false;
    }
    // A null `out` is allowed, for a caller that only asks whether the index is known. On failure
    // `*out` keeps its old value.
    if (out) *out = target;
    return true;
}

}  // namespace layer
