/*
 * Bridges two screens with a label while the next one is created by the factory. The half duration
 * picks the path: at 0 the first update replaces the screen at once, above 0 the switch waits
 * until the fade into this screen has ended and then fades on.
 */
#include "Scene/LoadingScene.h"

#include "Scene/BaseScene.h"
#include "Scene/SceneFactory.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/TextureCache.h"
#include "platform/scene/TransitionFade.h"

namespace scene {

BaseScene* LoadingScene::currentScene = nullptr;

LoadingScene::LoadingScene(Scenes next, float halfDuration) : next_(next), halfDuration_(halfDuration) {}

LoadingScene* LoadingScene::sceneWithNextScene(Scenes next) {
    auto* scene = new LoadingScene(next, 0);
    scene->init();
    scene->autorelease();
    return scene;
}

platform::Scene* LoadingScene::sceneWithNextSceneTransition(Scenes next, float duration) {
    // Split evenly between the two fades: the default of 2 gives one second in and one second out.
    const float half = duration * 0.5f;
    auto* loading = new LoadingScene(next, half);
    loading->init();
    loading->autorelease();
    return platform::TransitionFade::create(half, loading, platform::Color3B::black());
}

platform::Scene* LoadingScene::sceneWithNextSceneTransition(Scenes next) {
    return sceneWithNextSceneTransition(next, 2);
}

void LoadingScene::init() {
    platform::Label* label =
        platform::Label::createWithTTF("Loading...", "kivoResources/font/mplus-2c-heavy.ttf", 24);
    if (!label) return;
    const platform::Size window = platform::Director::getInstance().getWinSize();
    // Anchored at its bottom right corner, the text ends 15 points before the right edge whatever
    // its width.
    label->setAnchorPoint(platform::Point(1, 0));
    label->setPosition(platform::Point(window.width - 15, 60));
    addChild(label);
}

BaseScene* LoadingScene::getNextScene() {
    BaseScene* next = SceneFactory::create(next_);
    // A failed creation leaves the previous value in place.
    if (next) currentScene = next;
    return next;
}

void LoadingScene::onEnter() {
    platform::Scene::onEnter();
    if (halfDuration_ <= 0) scheduleUpdate();
}

void LoadingScene::onEnterTransitionDidFinish() {
    platform::Scene::onEnterTransitionDidFinish();
    if (halfDuration_ > 0) scheduleOnce([this] { switchWithFade(); });
}

void LoadingScene::update(float dt) {
    // Stops the updates first, so that a further frame cannot create a second screen.
    unscheduleUpdate();
    if (BaseScene* next = getNextScene()) platform::Director::getInstance().replaceScene(next);
    platform::Scene::update(dt);
}

void LoadingScene::switchWithFade() {
    // Empties the texture cache before the next screen loads its own pictures.
    platform::TextureCache::shared().removeAllTextures();
    BaseScene* next = getNextScene();
    if (!next) return;
    platform::Director::getInstance().replaceScene(
        platform::TransitionFade::create(halfDuration_, next, platform::Color3B::black()));
}

void LoadingScene::onExit() {
    platform::Scene::onExit();
    platform::TextureCache::shared().removeAllTextures();
}

}  // namespace scene
