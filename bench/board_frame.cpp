#include <benchmark/benchmark.h>

#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/BattleLayer.h"
#include "FreshPlayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_Companion.h"
#include "Model/_User.h"
#include "Model/_UserArea.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserTutorial.h"
#include "Scene/AdventureMapScene.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// The longest board of the game data, walked by the player and three companions.
constexpr int kArea = 9;
constexpr int kDungeon = 3;
constexpr const char* kEmptyBoard = "0,0,0,0,0,3,0,0,0,3,0,0,0,3,1";

void setUpOnce() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    bench::useFreshPlayer("board");
    marrowdin::Transaction setOut(manager::DataManager::sharedManager()->getGameDataConnection());
    // The board's lessons would run scripts and fix the die.
    model::_UserTutorial::clear(scene::AdventureMapScene::kTutorial);
    model::_UserTutorial::clear(scene::AdventureMapScene::kBattleTutorial);
    model::_UserArea::ptr area = model::_UserArea::get(kArea, true);
    area->gotoAdventure();
    area.save();
    for (const model::_Companion::ptr& companion : model::_Companion::all()) {
        model::_UserCompanion::ptr row = model::_UserCompanion::get(companion->id);
        if (!row) row = model::_UserCompanion::add(companion, 1);
        if (!row || model::_UserArea::get(kArea)->getCompanions().size() >= 3) continue;
        row->gotoAdventure(kDungeon, kArea);
        row.save();
    }
    setOut.commit();
}

void resetDirector() {
    Director& director = Director::getInstance();
    director.reset();
    director.setView(View::create(Size(320, 480), 4096));
    director.getView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
}

/// A board of empty steps (enemy steps as the data has them) with the party on the first step.
scene::AdventureMapScene* enterBoard() {
    model::_UserArea::ptr area = model::_UserArea::get(kArea);
    area->step_info = kEmptyBoard;
    area->current_step = 0;
    area->got_step_info.clear();
    area.save();
    model::GlobalEntity::setIntegerObject(kDungeon, "dungeonId");
    model::GlobalEntity::setIntegerObject(kArea, "areaId");
    auto* board = scene::AdventureMapScene::create();
    Director& director = Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(board);
    } else {
        director.runWithScene(board);
    }
    for (int i = 0; i < 3; ++i) director.step(1.0f / 60);
    return dyncast<scene::AdventureMapScene>(director.getRunningScene());
}

// The reference in the same run: a frame of an empty scene.
void BM_EmptySceneFrame(benchmark::State& state) {
    setUpOnce();
    resetDirector();
    Director::getInstance().runWithScene(Scene::create());
    for (auto _ : state) Director::getInstance().step(1.0f / 60);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

// One frame of the board while the party throws and jumps on (with the start effects of its
// battles, which are then taken away); the board is set back to its first step, outside the timing, before the goal.
void BM_BoardFrameWhileMoving(benchmark::State& state) {
    setUpOnce();
    resetDirector();
    scene::AdventureMapScene* board = enterBoard();
    if (!board) {
        state.SkipWithError("the board could not be entered");
        return;
    }
    const int last = static_cast<int>(board->getSteps().size()) - 1;
    long frames = 0, throws = 0, battles = 0;
    for (auto _ : state) {
        if (board->isDiceEnabled()) {
            board->onDrawDice();
            ++throws;
        }
        Director::getInstance().step(1.0f / 60);
        ++frames;
        if (platform::Node* battle = board->getBattleLayer()) {
            // The battle itself is bench_battle_frame's: it is taken away, outside the timing, as
            // if won, and the party moves on.
            state.PauseTiming();
            battle->removeFromParent();
            event::EventManager::sharedManager()->sendEvent(event::Event::make(layer::BattleLayer::kBattleFinish));
            ++battles;
            state.ResumeTiming();
        }
        if (board->getTargetIndex() >= last - 1) {
            state.PauseTiming();
            board = enterBoard();
            state.ResumeTiming();
        }
    }
    state.counters["throws"] = static_cast<double>(throws);
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["party"] = static_cast<double>(board ? board->getParty().size() : 0);
    state.counters["steps"] = last + 1;
}
BENCHMARK(BM_BoardFrameWhileMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
