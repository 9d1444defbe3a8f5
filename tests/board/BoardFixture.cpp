/*
 * Gives each test a player without progress on a headless stage, and drives the board by frames
 * and taps. The databases live in one temporary folder shared by the whole run, so the tables are
 * emptied at each start. A test stores an adventure with setOut(), may alter the stored row, and
 * then calls enter(), which shows the board built from it. restartStage() belongs before these
 * steps, because it replaces the stage. runUntil() and playBattle() count frames, not wall-clock
 * time.
 */
#include "BoardFixture.h"

#include <cstdlib>

#include "Layer/BattleLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "Layer/RewardDialogLayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_Area.h"
#include "Model/_Companion.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserItem.h"
#include "Model/_UserTutorial.h"
#include "Scene/LoadingScene.h"
#include "Event/EventManager.h"
#include "Util/ScriptRunner.h"
#include "platform/lua/LuaEngine.h"
#include "TestDatabases.h"
#include "platform/app/Director.h"
#include "platform/audio/RecordingAudioEngine.h"
#include "UI/RewardDialog.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace boardtest {

namespace {

const std::filesystem::path& dataFolder() {
    // Created on the first call and kept until the process ends, so a restarted stage finds the
    // same databases and the returned reference stays valid.
    static const testsupport::TempDir folder("alchemy-board");
    return folder.path();
}

marrowdin::Database& playerDb() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

}  // namespace

void BoardTest::SetUp() {
    // The recording engine goes in before the stage starts; the previous one is kept for
    // TearDown() to put back.
    previousAudio_ = platform::AudioEngine::setShared(std::make_unique<platform::RecordingAudioEngine>());
    stage_.start(dataFolder(), [] {
        // The user row is created after the tables have been emptied, and the shared objects and
        // the Lua state follow it.
        testsupport::emptyPlayerTables(playerDb(), {"user_area", "user_companion", "user_map_object", "user_tutorial",
                                                    "user_item", "user_item_collection", "user_battle"});
        model::_User::checkAndCreate();
        model::GlobalEntity::sharedObject();
        util::ScriptRunner::shared();
        platform::lua::LuaEngine::shared()->reset();
    });
    // Comes after the start, so numbers drawn during it do not shift the sequence the tests rely
    // on.
    resetGenerator();
}

void BoardTest::TearDown() {
    model::GlobalEntity::removeAllObjects();
    // A lesson still running holds the board's objects in Lua; closing the state lets them go.
    util::ScriptRunner* runner = util::ScriptRunner::shared();
    // The runner stops listening before its cleanup, so no event reaches it while it is being
    // taken down.
    event::EventManager::sharedManager()->removeListener(runner);
    runner->cleanup();
    platform::lua::LuaEngine::shared()->reset();
    // finish() reports how many platform objects are still alive, so whatever holds one must have
    // been released above.
    const std::int64_t alive = stage_.finish();
    if (checkLeaks_) {
        EXPECT_EQ(alive, 0) << "platform objects left alive";
    }
    scene::LoadingScene::currentScene = nullptr;
    platform::AudioEngine::setShared(std::move(previousAudio_));
}

void BoardTest::restartStage(platform::Size frame) {
    checkLeaks_ = false;
    stage_.finish();
    // Passes no preparation step, so the tables keep what SetUp() put in them.
    stage_.start(dataFolder(), {}, frame);
    resetGenerator();
}

void BoardTest::resetGenerator() {
    // seed48() sets the full 48-bit state and restores the default multiplier and increment, so
    // lrand48() repeats the same sequence.
    unsigned short state[3] = {0, 0, 0};
    seed48(state);
}

void BoardTest::setOut(int areaId, const std::vector<int>& companionIds) {
    // The area row and the companions are stored together. A failed assertion returns before the
    // commit, and it leaves this function, not the calling test.
    marrowdin::Transaction transaction(playerDb());
    const model::_Area::ptr area = model::_Area::findOne(areaId);
    ASSERT_TRUE(area);
    model::_UserArea::ptr row = model::_UserArea::get(areaId, true);
    ASSERT_TRUE(row);
    row->gotoAdventure();
    row.save();
    for (int id : companionIds) {
        model::_UserCompanion::ptr companion = model::_UserCompanion::add(model::_Companion::findOne(id), 1);
        ASSERT_TRUE(companion) << id;
        companion->gotoAdventure(area->dungeon_id, areaId);
        companion.save();
    }
    transaction.commit();
    // The hand-over values name the adventure for the board and are set once the rows are
    // committed.
    model::GlobalEntity::setIntegerObject(area->dungeon_id, "dungeonId");
    model::GlobalEntity::setIntegerObject(areaId, "areaId");
}

void BoardTest::clearLessons() {
    for (int n : {scene::AdventureMapScene::kTutorial, scene::AdventureMapScene::kBattleTutorial})
        model::_UserTutorial::clear(n);
}

scene::AdventureMapScene* BoardTest::enter() {
    platform::Director::getInstance().replaceScene(scene::AdventureMapScene::create());
    // Two frames let the director swap the scenes. The result is null if something other than the
    // board is running by then.
    platform::TestHarness::step(2);
    return platform::dyncast<scene::AdventureMapScene>(platform::Director::getInstance().getRunningScene());
}

bool BoardTest::runUntil(const std::function<bool()>& done, double seconds) {
    // At 60 frames a second the default of 10 seconds is 600 frames. The condition is checked
    // before each frame and once after the last, so one that already holds costs no time.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) return true;
        platform::TestHarness::step(1);
    }
    return done();
}

int BoardTest::itemCount() { return model::_UserItem::count(); }

bool BoardTest::playBattle(scene::AdventureMapScene* board, int frames) {
    // Keeps the battle alive after the board has dropped it, since the loop ends by asking for its
    // parent.
    platform::RefPtr<layer::BattleLayer> battle(board ? board->getBattleLayer() : nullptr);
    if (!battle) return false;
    auto enabled = [&](const char* name) {
        platform::ControlButton* button = battle->getButton(name);
        return button && button->isEnabled() && button->isVisible() ? button : nullptr;
    };
    // Counts in steps of 4 to match the frames stepped below: 6000 frames are 1500 rounds.
    for (int i = 0; i < frames && battle->getParent(); i += 4) {
        // The windows are handled before the buttons beneath them: first the offer, then the
        // rewards, then the result, and the battle button when none of these is there.
        if (layer::InfoDialogLayer* offer = battle->getMagicItemDialog()) {
            platform::TestHarness::tap(offer->getCancelButton());
        } else if (layer::RewardDialogLayer* rewards = battle->getRewardLayer(); rewards && rewards->getParent()) {
            platform::TestHarness::tap(rewards->getDialog()->getButton());
        } else if (battle->getResultNode()) {
            if (platform::ControlButton* ok = enabled("resultOkButton")) platform::TestHarness::tap(ok);
        } else if (!battle->isTurnRunning()) {
            if (platform::ControlButton* go = enabled("battleButton")) platform::TestHarness::tap(go);
        }
        platform::TestHarness::step(4);
    }
    return !battle->getParent();
}

}  // namespace boardtest
