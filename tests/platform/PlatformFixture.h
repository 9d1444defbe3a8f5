#pragma once

#include <gtest/gtest.h>

#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

/// \brief A 320 × 480 headless director, reset before and after each test, with a leak check.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::TestHarness::resetPlatform();
        platform::TestHarness::useView(platform::Size(320, 480));
        platform::Director::getInstance().getView()->setDesignResolutionSize(320, 480,
                                                                            platform::ResolutionPolicy::ShowAll);
        platform::AutoreleasePool::shared().drain();
        liveAtStart_ = platform::Ref::liveObjectCount();
    }
    void TearDown() override {
        platform::TestHarness::resetPlatform();
        EXPECT_EQ(platform::Ref::liveObjectCount(), liveAtStart_) << "platform objects leaked by this test";
    }

private:
    std::int64_t liveAtStart_ = 0;
};

/// The same with a running scene, entered by one frame of no time.
class PlatformSceneTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene_ = platform::Scene::create();
        platform::Director::getInstance().runWithScene(scene_);
        platform::TestHarness::step(1, 0);
    }
    platform::Scene* scene_ = nullptr;
};
