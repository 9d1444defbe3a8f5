#include "Scene/InitializeScene.h"

#include "Model/GlobalEntity.h"
#include "Scene/SceneFactory.h"
#include "platform/app/Director.h"
#include "platform/scene/Sprite.h"

namespace scene {

InitializeScene* InitializeScene::create() {
    auto* scene = new InitializeScene();
    scene->init();
    scene->autorelease();
    return scene;
}

void InitializeScene::init() {
    platform::Sprite* image = platform::Sprite::create("init.png");
    if (!image) return;
    image->setAnchorPoint(platform::Point(0, 0));
    // Tall 4-inch frames get a 568-point design height; the 480-point image sits in its middle.
    const int height = model::GlobalEntity::getIntegerObject("display_4inch_height");
    const int offset = height > 0 ? (height - 480) / 2 : 0;
    image->setPosition(platform::Point(0, static_cast<float>(offset)));
    addChild(image);
}

void InitializeScene::onEnter() {
    scheduleUpdate();
    BaseScene::onEnter();
}

void InitializeScene::update(float dt) {
    // The time of this frame counts only from the next check: the splash shows for more than one
    // full second.
    if (elapsed_ > 1.0f) {
        unscheduleUpdate();
        if (BaseScene* next = SceneFactory::create(Scenes::Opening)) {
            platform::Director::getInstance().replaceScene(next);
        }
    }
    elapsed_ += dt;
    BaseScene::update(dt);
}

}  // namespace scene
