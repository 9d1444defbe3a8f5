/*
 * Times single frames of a running battle between the player with three companions and a fixed
 * group of enemies. The stored companions are made once; each run then resets the director, builds
 * the fighters from those rows and puts the battle layer into a new scene. The timed loop steps
 * the director by 1/60 s, and whenever a turn has ended it heals everyone and starts the next one
 * with the timer paused.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Layer/BattleLayer.h"
#include "FreshPlayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/BattleChara.h"
#include "Model/_Companion.h"
#include "Model/_User.h"
#include "Model/_UserCompanion.h"
#include "Model/_UserTutorial.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// The last dungeon's ordinary party of three: two wolves and an imp.
constexpr int kThreeEnemies = 91;
constexpr int kCompanions[] = {1, 2, 3};

void setUpOnce() {
    // The benchmark library may call the same function several times while it settles the
    // iteration count, so this keeps the companions from being added again.
    static bool ready = false;
    if (ready) return;
    ready = true;
    bench::useFreshPlayer("battle");
    marrowdin::Transaction done(manager::DataManager::sharedManager()->getGameDataConnection());
    for (int id : kCompanions) model::_UserCompanion::add(model::_Companion::findOne(id), 1);
    model::_UserTutorial::clear(layer::BattleLayer::kBattleTutorial);
    done.commit();
}

void resetDirector() {
    Director& director = Director::getInstance();
    director.reset();
    director.setView(View::create(Size(320, 480), 4096));
    director.getView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
}

// A fight that never ends: between turns everyone is made whole again and the next turn starts.
void keepFighting(layer::BattleLayer* battle) {
    // Healing in mid-turn would change the fight being measured, so a running turn is left alone.
    if (battle->isTurnRunning()) return;
    for (model::BattleChara* f : battle->getEnemies()) f->recoverFull();
    for (model::BattleChara* f : battle->getParty()) f->recoverFull();
    battle->onBattle();
}

// One frame of a battle of a party of four against three enemies, turns running one after another.
void BM_BattleFrame(benchmark::State& state) {
    setUpOnce();
    resetDirector();
    // Owns the fighters for the whole run; the plain pointers in the second list refer to the same
    // objects and rely on it.
    std::vector<RefPtr<model::BattleChara>> party;
    std::vector<model::BattleChara*> view;
    auto* player = model::BattleChara::create();
    player->setupUser(model::_User::get());
    player->appendEquipmentParam();
    party.emplace_back(player);
    for (const model::_UserCompanion::ptr& row : model::_UserCompanion::getAll()) {
        auto* companion = model::BattleChara::create();
        companion->setupCompanion(row);
        companion->appendEquipmentParam();
        party.emplace_back(companion);
    }
    for (const auto& m : party) view.push_back(m.get());
    Scene* scene = Scene::create();
    RefPtr<layer::BattleLayer> battle(layer::BattleLayer::create());
    battle->setup(kThreeEnemies, view);
    battle->setPosition(Point(160, 240));
    scene->addChild(battle.get(), 200);
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    // A few untimed frames keep the work of starting the scene out of the result.
    for (int i = 0; i < 3; ++i) director.step(1.0f / 60);
    int turns = 0;
    for (auto _ : state) {
        // Tested here as well as in keepFighting(), so that frames within a turn do not pay for
        // pausing and resuming the timer.
        if (!battle->isTurnRunning()) {
            state.PauseTiming();
            keepFighting(battle.get());
            ++turns;
            state.ResumeTiming();
        }
        director.step(1.0f / 60);
    }
    state.counters["party"] = static_cast<double>(battle->getParty().size());
    state.counters["enemies"] = static_cast<double>(battle->getEnemies().size());
    state.counters["turns"] = turns;
    battle->removeFromParent();
    for (const auto& m : party) m->preDelete();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
