/*
 * Keeps one table, shared by the whole process, from Scenes values to functions that build the
 * screens. hasScene and create only look things up in it, while setCreator and restoreDefaults
 * change it for every later caller. SceneChanger asks hasScene before it leaves a screen.
 */
#include "Scene/SceneFactory.h"

#include <map>

#include "Scene/AdventureMapScene.h"
#include "Scene/AdventureScene.h"
#include "Scene/AlchemyScene.h"
#include "Scene/BaseScene.h"
#include "Scene/CityScene.h"
#include "Scene/BookScene.h"
#include "Scene/EtcScene.h"
#include "Scene/EventScene.h"
#include "Scene/InitializeScene.h"
#include "Scene/MyShopScene.h"
#include "Scene/OpeningScene.h"
#include "Scene/OpeningTutorialScene.h"
#include "Scene/ShopScene.h"
#include "platform/base/Log.h"

namespace scene {

namespace {

// The entries are functions, so filling the table builds no screen. A Scenes value left out of
// this list counts as having none.
std::map<Scenes, SceneFactory::Creator> defaultCreators() {
    return {
        {Scenes::Initialize, [] { return static_cast<BaseScene*>(InitializeScene::create()); }},
        {Scenes::Alchemy, [] { return static_cast<BaseScene*>(AlchemyScene::create()); }},
        {Scenes::City, [] { return static_cast<BaseScene*>(CityScene::create()); }},
        {Scenes::Adventure, [] { return static_cast<BaseScene*>(AdventureScene::create()); }},
        {Scenes::AdventureMap, [] { return static_cast<BaseScene*>(AdventureMapScene::create()); }},
        {Scenes::Book, [] { return static_cast<BaseScene*>(BookScene::create()); }},
        {Scenes::Etc, [] { return static_cast<BaseScene*>(EtcScene::create()); }},
        {Scenes::MyShop, [] { return static_cast<BaseScene*>(MyShopScene::create()); }},
        {Scenes::Opening, [] { return static_cast<BaseScene*>(OpeningScene::create()); }},
        {Scenes::OpeningTutorial, [] { return static_cast<BaseScene*>(OpeningTutorialScene::create()); }},
        {Scenes::Event, [] { return static_cast<BaseScene*>(EventScene::create()); }},
        {Scenes::Shop, [] { return static_cast<BaseScene*>(ShopScene::create()); }},
    };
}

std::map<Scenes, SceneFactory::Creator>& creators() {
    // Built on first use, which makes the table ready whatever order static objects are
    // initialised in. The returned reference lets changes last.
    static std::map<Scenes, SceneFactory::Creator> table = defaultCreators();
    return table;
}

}  // namespace

bool SceneFactory::hasScene(Scenes value) { return creators().count(value) != 0; }

BaseScene* SceneFactory::create(Scenes value) {
    auto it = creators().find(value);
    if (it == creators().end()) {
        PLATFORM_LOG_ERROR("SceneFactory: no screen for index %d (%s); staying on the current screen",
                           static_cast<int>(value), scenesName(value));
        return nullptr;
    }
    // The stored function is never empty, because setCreator erases an entry instead of storing an
    // empty creator; calling it cannot throw for that reason.
    return it->second();
}

void SceneFactory::setCreator(Scenes value, Creator creator) {
    if (creator) {
        creators()[value] = std::move(creator);
    } else {
        // After this hasScene is false for the value, so SceneChanger refuses to go there.
        // Removing an absent value does nothing.
        creators().erase(value);
    }
}

// Overwrites the shared table as a whole, which drops replacements and brings back entries that
// were removed.
void SceneFactory::restoreDefaults() { creators() = defaultCreators(); }

}  // namespace scene
