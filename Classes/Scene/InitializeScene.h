#pragma once

#include "Scene/BaseScene.h"

namespace scene {

/// \brief The splash screen: "init.png" for one second, then the opening screen.
class InitializeScene : public BaseScene {
public:
    static InitializeScene* create();
    const char* getKindName() const override { return "InitializeScene"; }

    void onEnter() override;
    void update(float dt) override;

private:
    InitializeScene() = default;
    void init();

    float elapsed_ = 0;
};

}  // namespace scene
