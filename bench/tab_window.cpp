#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

constexpr int kItems = 2000;
constexpr float kScrollStep = 12;  // points per frame, a brisk swipe

// The built small asset folder and a fresh writable folder for the master database copy.
Scene* setUp() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        std::random_device random;
        static const std::filesystem::path writable =
            std::filesystem::temp_directory_path() / ("alchemy-bench-" + std::to_string(random()));
        std::filesystem::create_directories(writable);
        FileUtils::shared().setSearchPaths({std::string(ALCHEMY_BINARY_DIR) + "/assets/resources-small/"});
        FileUtils::shared().setWritablePath(writable.string() + "/");
    }
    Director& director = Director::getInstance();
    director.reset();
    director.setView(View::create(Size(320, 480), 4096));
    director.getView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.step(1.0f / 60);
    return scene;
}

// What a screen does to list the player's pieces: one lazy entry per item with its count,
// quality and price, then the first tab shown.
myui::TabWindow* openWindow(Scene* scene) {
    myui::TabWindow* window = myui::TabWindow::create("kivo/alchemy/parts/TabWindow");
    window->setPosition(160, 240);
    window->setTabName(1, "Materials");
    for (int i = 0; i < kItems; ++i) {
        myui::TapItem* item = myui::TapItem::create();
        item->setupLazy("kivo/alchemy/parts/TapItemCommon", i, 1 + i % 3, "Moonleaf", 1 + i % 9);
        item->setQualityText(1 + i % 100);
        item->setPriceText(10 * i);
        window->addItem(1, item);
    }
    window->show(1);
    scene->addChild(window);
    return window;
}

void BM_OpenTabWindowOf2000LazyItems(benchmark::State& state) {
    Scene* scene = setUp();
    for (auto _ : state) {
        myui::TabWindow* window = openWindow(scene);
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        window->removeFromParent();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTabWindowOf2000LazyItems)->Unit(benchmark::kMillisecond);

// One frame per iteration: the list moves one step down and the director runs a frame; at the
// bottom a fresh window opens at the top, so every pass loads its entries as they come into view.
void BM_ScrollFrameTopToBottom(benchmark::State& state) {
    Scene* scene = setUp();
    myui::TabWindow* window = nullptr;
    ScrollView* view = nullptr;
    double worst = 0;
    std::int64_t frames = 0;
    std::int64_t slow = 0;
    for (auto _ : state) {
        if (!window || view->getContentOffset().y >= 0) {
            state.PauseTiming();
            if (window) window->removeFromParent();
            AutoreleasePool::shared().drain();
            window = openWindow(scene);
            view = window->getScrollView(1);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const Point offset = view->getContentOffset();
        view->setContentOffset(Point(offset.x, std::min(offset.y + kScrollStep, 0.0f)));
        Director::getInstance().step(1.0f / 60);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        slow += ms > 1.0;
        ++frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_over_1ms"] = static_cast<double>(slow);
}
BENCHMARK(BM_ScrollFrameTopToBottom)->Unit(benchmark::kMicrosecond);

}  // namespace
