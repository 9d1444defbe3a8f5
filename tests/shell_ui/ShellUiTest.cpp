/*
 * Builds the surroundings a shell test runs in: a temporary writable folder shared by the whole
 * process, a stopped clock, a known player record and a director running an empty scene.
 * SetUpTestSuite must come first, because it sets the paths and creates the record that setUser
 * later edits. SetUp and TearDown mirror each other around shared singletons, so what one test
 * leaves in the director, the event bus or the log is gone before the next. The recorder turns bus
 * events into a list the tests can search.
 */
#include "ShellUiTest.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/MyShopEconomy.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/GlobalEntity.h"
#include "Scene/LoadingScene.h"
#include "Scene/SceneFactory.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/files/FileUtils.h"

namespace shelltest {

namespace fs = std::filesystem;

BareScene* BareScene::create() {
    auto* scene = new BareScene();
    scene->autorelease();
    return scene;
}

platform::RefPtr<Recorder> Recorder::make() { return platform::makeRef<Recorder>(); }

void Recorder::listen(const char* key) { event::EventManager::sharedManager()->addListener(key, this); }

int Recorder::count(const std::string& key) const {
    int n = 0;
    for (const Heard& h : heard) n += h.key == key ? 1 : 0;
    return n;
}

// Keeps the payload as a plain pointer without retaining it, so later it is fit for comparing
// identity, not for reading through. The text is copied, and can still be read once the payload is
// gone.
void Recorder::onEvent(event::Event* event) {
    auto* text = platform::dyncast<platform::String>(event->getObject());
    heard.push_back(Heard{event->getKey(), event->getObject(), text ? text->str() : std::string()});
}

void ShellUiTest::SetUpTestSuite() {
    // The database connections are process-wide, so the writable folder lives as long as the process.
    // A folder object that is never destroyed: a clean-up registered while a static is still being
    // built runs after that static's destructor, and would find an empty path.
    static const testsupport::TempDir* writable = new testsupport::TempDir("alchemy-shell-ui");
    // Being static, this runs once even though each derived suite calls the function, so the
    // folder is deleted a single time at exit.
    static const bool cleaned = [] {
        std::atexit([] { delete writable; });
        return true;
    }();
    (void)cleaned;
    platform::FileUtils::shared().setWritablePath(writable->str() + "/");
    platform::FileUtils::shared().setSearchPaths({(testsupport::assetsDir() / "resources-small").string() + "/"});
    model::_User::checkAndCreate();
}

void ShellUiTest::SetUp() {
    platform::Clock::setUnixTime(kNow);
    // The sink captures this fixture, so TearDown has to remove it before the object is destroyed.
    platform::Log::setSink([this](platform::LogLevel level, const std::string& line) {
        if (level == platform::LogLevel::Error) errors_.push_back(line);
    });
    setUser(1, 0, 1, 0);
    view_ = platform::View::create(platform::Size(320, 480));
    view_->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
    platform::Director::getInstance().reset();
    platform::Director::getInstance().setView(view_.get());
    scene_ = BareScene::create();
    platform::Director::getInstance().runWithScene(scene_);
    step();
    recorder_ = Recorder::make();
    // Listening starts after the first step, so sound events sent while the scene is being entered
    // are not in the record.
    recorder_->listen("se_start");
}

void ShellUiTest::TearDown() {
    platform::Director::getInstance().reset();
    scene::LoadingScene::currentScene = nullptr;
    scene::SceneFactory::restoreDefaults();
    event::EventManager::sharedManager()->removeQueue();
    event::EventManager::sharedManager()->removeAllListener();
    model::GlobalEntity::removeAllObjects();
    layer::MyShopEconomy::setShared(nullptr);
    platform::Log::setSink(nullptr);
    platform::Clock::useSystemClock();
}

// Money is set to 300 and title to 1 whatever the arguments. The recovery time is narrowed to int:
// kNow, 1,800,000,000, still fits below 2,147,483,647.
void ShellUiTest::setUser(int level, int exp, int alchemyLevel, int alchemyExp, int payItem, long apRecoverAt) {
    model::_User::ptr user = model::_User::get();
    ASSERT_TRUE(user);
    user->level = level;
    user->exp = exp;
    user->alchemy_level = alchemyLevel;
    user->alchemy_exp = alchemyExp;
    user->pay_item = payItem;
    user->money = 300;
    user->title = 1;
    user->ap_recover_at = static_cast<int>(apRecoverAt);
    user.save();
}

void ShellUiTest::postUpdateHeader() {
    event::EventManager::sharedManager()->sendEvent(event::Event::make("HeaderLayer::update_header"));
}

void ShellUiTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) platform::Director::getInstance().step(dt);
}

void masterSql(const std::string& sql) {
    manager::DataManager::sharedManager()->getMasterDataConnection().dbExecQuery(sql);
}

}  // namespace shelltest
