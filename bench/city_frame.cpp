#include <benchmark/benchmark.h>

#include <string>

#include "FreshPlayer.h"
#include "Manager/DataManager.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/_User.h"
#include "Model/_UserTutorial.h"
#include "Scene/CityScene.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// The busiest town of the game data: every townsperson wanders in Corvel.
constexpr int kBusiestCity = 3;

void setUpOnce() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    bench::useFreshPlayer("city");
    // The first walk's tutorial would hold the map still.
    marrowdin::Transaction done(manager::DataManager::sharedManager()->getGameDataConnection());
    model::_UserTutorial::clear(7);
    done.commit();
}

// A fresh director first: resetting it releases what was made before.
void resetDirector() {
    Director& director = Director::getInstance();
    director.reset();
    director.setView(View::create(Size(320, 480), 4096));
    director.getView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
}

void run(Scene* scene) {
    Director& director = Director::getInstance();
    director.runWithScene(scene);
    for (int i = 0; i < 3; ++i) director.step(1.0f / 60);
}

// The reference in the same run: a frame of an empty scene.
void BM_EmptySceneFrame(benchmark::State& state) {
    setUpOnce();
    resetDirector();
    run(Scene::create());
    for (auto _ : state) Director::getInstance().step(1.0f / 60);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

// One frame of the city screen with all its townspeople wandering and its givers' balloons playing.
void BM_BusiestCityFrame(benchmark::State& state) {
    setUpOnce();
    resetDirector();
    model::GlobalEntity::setIntegerObject(kBusiestCity, "cityId");
    scene::CityScene* city = scene::CityScene::create();
    run(city);
    int wandering = 0;
    for (const auto& child : city->getObjectsLayer()->getChildren())
        if (auto* chara = dyncast<model::SpriteChara>(child.get())) wandering += chara->getCanMove() ? 1 : 0;
    for (auto _ : state) Director::getInstance().step(1.0f / 60);
    state.counters["wandering"] = wandering;
    state.counters["objects"] = static_cast<double>(city->getObjectsLayer()->getChildrenCount());
}
BENCHMARK(BM_BusiestCityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
