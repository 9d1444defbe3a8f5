/*
 * Every change of screen narrows down to one path: an event is unpacked into a menu index and a
 * fade flag, the index is mapped to a Scenes value, and that value is given to a loading screen
 * which replaces the current one. Each stage can refuse, and a refusal returns false before
 * anything is replaced.
 */
#include "Scene/SceneChanger.h"

#include "Event/Event.h"
#include "Layer/SelectIndexObject.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneFactory.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"

namespace scene {

bool SceneChanger::changeScene(int index, bool fade) {
    Scenes scenes;
    if (!layer::scenesForSelectIndex(index, &scenes)) {
        PLATFORM_LOG_ERROR("SceneChanger: unknown menu index %d; staying on the current screen", index);
        return false;
    }
    return changeScene(scenes, fade);
}

bool SceneChanger::changeScene(Scenes scenes, bool fade) {
    // Checked while the current screen is still running. The loading screen receives only the
    // value, so a missing screen would otherwise show up after the old one was gone.
    if (!SceneFactory::hasScene(scenes)) {
        PLATFORM_LOG_ERROR("SceneChanger: no screen for index %d (%s); staying on the current screen",
                           static_cast<int>(scenes), scenesName(scenes));
        return false;
    }
    platform::Scene* loading = fade ? LoadingScene::sceneWithNextSceneTransition(scenes, 1)
                                    : LoadingScene::sceneWithNextScene(scenes);
    platform::Director::getInstance().replaceScene(loading);
    return true;
}

bool SceneChanger::handleSceneChangeEvent(event::Event* event) {
    if (!event || !event->isEqualKey(kSceneChangeKey)) return false;
    auto* target = platform::dyncast<layer::SelectIndexObject>(event->getObject());
    if (!target) return false;
    return changeScene(static_cast<int>(target->getIndex()), target->getFade());
}

}  // namespace scene
