#include "WidgetFixture.h"

#include <filesystem>

#include "platform/base/Values.h"

void EventRecorder::onEvent(event::Event* e) {
    std::string text;
    if (auto* s = platform::dyncast<platform::String>(e->getObject())) text = s->str();
    heard.push_back({e->getKey(), e->getObject(), text});
    if (onHeard) onHeard(e);
}

namespace {

// One writable folder per process: the shared database connections live as long as the process.
const std::filesystem::path& writableFolder() {
    static testsupport::TempDir folder("alchemy-widgets");
    return folder.path();
}

}  // namespace

void WidgetTest::SetUp() {
    platform::FileUtils::shared().setSearchPaths(
        {(testsupport::assetsDir() / "resources-small").string() + "/"});
    platform::FileUtils::shared().setWritablePath(writableFolder().string() + "/");
    platform::TestHarness::resetPlatform();
    platform::Director& director = platform::Director::getInstance();
    director.setView(platform::View::create(platform::Size(320, 480), 4096));
    director.getView()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    event::EventManager::sharedManager();
    platform::AutoreleasePool::shared().drain();
    liveAtStart_ = platform::Ref::liveObjectCount();
    scene_ = platform::Scene::create();
    director.runWithScene(scene_);
    platform::TestHarness::step();
}

void WidgetTest::TearDown() {
    event::EventManager::sharedManager()->removeAllListener();
    event::EventManager::sharedManager()->removeQueue();
    platform::TestHarness::resetPlatform();
    platform::Clock::useSystemClock();
    EXPECT_EQ(platform::Ref::liveObjectCount(), liveAtStart_) << "platform objects leaked by this test";
}

EventRecorder* WidgetTest::listen(std::vector<std::string> keys) {
    keys.push_back("se_start");
    return EventRecorder::create(keys);
}
