/*
 * Maps a screen index to its class name with a switch, returning string literals that the caller
 * must not free.
 */
#include "Scenes.h"

const char* scenesName(Scenes value) {
    switch (value) {
        case Scenes::Opening: return "scene::OpeningScene";
        case Scenes::City: return "scene::CityScene";
        case Scenes::Initialize: return "scene::InitializeScene";
        case Scenes::Adventure: return "scene::AdventureScene";
        case Scenes::AdventureMap: return "scene::AdventureMapScene";
        case Scenes::Alchemy: return "scene::AlchemyScene";
        case Scenes::Book: return "scene::BookScene";
        case Scenes::Shop: return "scene::ShopScene";
        case Scenes::MyShop: return "scene::MyShopScene";
        case Scenes::Etc: return "scene::EtcScene";
        case Scenes::OpeningTutorial: return "scene::OpeningTutorialScene";
        case Scenes::Event: return "scene::EventScene";
    }
    // Reached only by a number without an enumerator, for example 3 cast to `Scenes`; a new
    // enumerator needs its own case above.
    return "unknown";
}
