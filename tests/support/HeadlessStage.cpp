/*
 * Brings the shared platform to a known state for one test and measures which objects the test
 * leaves alive. The start sets paths, resets the platform, makes a view and warms up long-lived
 * objects before it takes the count. The scene is made after that, so the finish must let go of it
 * before comparing.
 */
#include "HeadlessStage.h"

#include "AppDelegate.h"

#include "Event/EventManager.h"
#include "TestPaths.h"
#include "Util/Server.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace testsupport {

void HeadlessStage::start(const std::filesystem::path& writableFolder, const std::function<void()>& prepare,
                          platform::Size frame) {
    platform::FileUtils::shared().setSearchPaths({(assetsDir() / "resources-small").string() + "/"});
    platform::FileUtils::shared().setWritablePath(writableFolder.string() + "/");
    platform::TestHarness::resetPlatform();
    platform::Director& director = platform::Director::getInstance();
    if (frame == kDesignFrame) {
        director.setView(platform::View::create(frame, 4096));
        director.getView()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    } else {
        director.setView(platform::View::create(frame, 4096));
        AppDelegate::applyResolution(director.getView(), assetsDir().string());
    }
    // Creates the shared event manager now, so that it isn't counted against the test.
    event::EventManager::sharedManager();
    util::Server::getInstance();  // a process-wide object made on first use, not a test's leak
    if (prepare) prepare();
    // Objects waiting in the pool would raise the baseline and then vanish, hiding a leak of the
    // same number.
    platform::AutoreleasePool::shared().drain();
    liveAtStart_ = platform::Ref::liveObjectCount();
    scene_ = platform::Scene::create();
    director.runWithScene(scene_);
    platform::TestHarness::step();
}

std::int64_t HeadlessStage::finish() {
    event::EventManager::sharedManager()->removeAllListener();
    event::EventManager::sharedManager()->removeQueue();
    platform::TestHarness::resetPlatform();
    // A test may have put another clock in place; the next one must not inherit it.
    platform::Clock::useSystemClock();
    scene_ = nullptr;
    // Zero means that nothing made since the count survived; 2 means two objects more than at the
    // start.
    return platform::Ref::liveObjectCount() - liveAtStart_;
}

}  // namespace testsupport
