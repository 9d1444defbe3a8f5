/*
 * Starts the director on a scene holding one label, advances it by a step and looks for that label
 * in the harness's text dump. The action, scene and application headers are included together, so
 * building the test also checks that they compile side by side.
 */
#include "PlatformFixture.h"
#include "platform/actions/Animate.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/EaseElasticOut.h"
#include "platform/actions/EaseInOut.h"
#include "platform/actions/JumpTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Repeat.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/app/Application.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/TransitionFade.h"

using namespace platform;

using Smoke = PlatformTest;

TEST_F(Smoke, SceneRunsAndDumps) {
    Scene* scene = Scene::create();
    auto* label = Label::createWithTTF("hi", "Arial", 18);
    label->setPosition(160, 240);
    scene->addChild(label, 1, 7);
    Director::getInstance().runWithScene(scene);
    TestHarness::step();
    EXPECT_EQ(Director::getInstance().getRunningScene(), scene);
    // The dump shows a label's string in quotes after text=, so the search proves that the label
    // reached the running tree. The whole dump is printed if it is missing.
    EXPECT_NE(TestHarness::dumpRunningScene().find("text=\"hi\""), std::string::npos) << TestHarness::dumpRunningScene();
}
