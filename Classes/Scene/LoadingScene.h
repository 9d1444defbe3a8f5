#pragma once

#include "Scenes.h"
#include "platform/scene/Scene.h"

namespace scene {

class BaseScene;

/// \brief The short "Loading..." screen between two screens, with or without a fade through black.
class LoadingScene : public platform::Scene {
public:
    /// The screen the loading screen created last (null once that screen is gone); scripts and
    /// the tutorial highlight treat it as the current screen.
    static BaseScene* currentScene;

    /// A loading screen that switches to `next` on its first frame.
    static LoadingScene* sceneWithNextScene(Scenes next);
    /// A fade of `duration` × 0.5 s into a loading screen that then fades into `next` in as long.
    static platform::Scene* sceneWithNextSceneTransition(Scenes next, float duration);
    static platform::Scene* sceneWithNextSceneTransition(Scenes next);

    const char* getKindName() const override { return "LoadingScene"; }
    Scenes getTarget() const { return next_; }

    /// Creates the target screen and remembers it in `currentScene`; null when it has no screen.
    BaseScene* getNextScene();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

private:
    LoadingScene(Scenes next, float halfDuration);
    void init();
    void switchWithFade();

    Scenes next_;
    /// 0 without a fade.
    float halfDuration_;
};

}  // namespace scene
