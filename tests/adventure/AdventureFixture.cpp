#include "AdventureFixture.h"

#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_Companion.h"
#include "Model/_User.h"
#include "Model/_UserCompanion.h"
#include "Scene/LoadingScene.h"
#include "UI/AdventureHooks.h"
#include "platform/audio/RecordingAudioEngine.h"

namespace adventuretest {

const std::vector<std::string> kPlayerTables = {"user", "user_area", "user_companion", "user_map_object",
                                                "user_tutorial", "user_pay_history"};

namespace {

const std::filesystem::path& dataFolder() {
    static const testsupport::TempDir folder("alchemy-adventure");
    return folder.path();
}

marrowdin::Database& playerDb() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

}  // namespace

void AdventureTest::SetUp() {
    previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    stage_.start(dataFolder(), [] {
        testsupport::emptyPlayerTables(playerDb(), {"user_area", "user_companion", "user_map_object", "user_tutorial",
                                                    "user_pay_history"});
        model::_User::checkAndCreate();
        // Made on first use; counted from the start so that it is not taken for a leak.
        model::GlobalEntity::sharedObject();
    });
}

void AdventureTest::TearDown() {
    // The kept map position and the handed-over ids are meant to outlive a screen; not leaks.
    model::GlobalEntity::removeAllObjects();
    const std::int64_t alive = stage_.finish();
    if (checkLeaks_) {
        EXPECT_EQ(alive, 0) << "platform objects left alive";
    }
    scene::LoadingScene::currentScene = nullptr;
    myui::AdventureHooks::install({});
    platform::AudioEngine::setShared(std::move(previousAudio_));
}

void AdventureTest::restartStage(platform::Size frame) {
    // Objects of the first start are released during the second, which throws its count off;
    // the tests with one start check for leaks.
    checkLeaks_ = false;
    stage_.finish();
    stage_.start(dataFolder(), {}, frame);
}

void AdventureTest::setPlayer(int money, int magicStones, int power) {
    model::_User::ptr user = model::_User::get();
    ASSERT_TRUE(user);
    user->exp = 0;
    user->money = money;
    user->pay_item = magicStones;
    // Power recovers one point per interval; a full bar is "recovered now".
    user->recoverAdventurePower();
    ASSERT_TRUE(user->consumeAdventurePower(user->getAdventureMaxPower() - power));
    user.save();
}

void AdventureTest::hire(const std::vector<int>& companionIds) {
    marrowdin::Transaction hiring(playerDb());
    for (int id : companionIds) ASSERT_TRUE(model::_UserCompanion::add(model::_Companion::findOne(id), 1)) << id;
    hiring.commit();
}

std::string AdventureTest::snapshot() { return testsupport::snapshotTables(playerDb(), kPlayerTables); }

}  // namespace adventuretest
