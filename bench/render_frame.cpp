#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BusiestScreen.h"
#include "Scene/AlchemyScene.h"
#include "platform/app/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/PngImage.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

using namespace platform;

namespace {

constexpr int kWidth = 640, kHeight = 960;

// The database connections live as long as the process, so one folder serves every run.
const std::filesystem::path& dataFolder() {
    static const std::filesystem::path* folder = [] {
        std::random_device random;
        auto* made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("alchemy-bench-render-" + std::to_string(random())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dataFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The reference: one full-frame opaque picture (a 640 × 960 PNG over the whole 320 × 480 design)
// drawn the way every quad was drawn before blits, through the triangle filler of the same
// software renderer.
struct Reference {
    std::unique_ptr<SceneRenderer> renderer;
    Scene* scene = nullptr;

    explicit Reference(const std::filesystem::path& folder) {
        PngImage picture(kWidth, kHeight);
        for (int y = 0; y < kHeight; y += 16)
            for (int x = 0; x < kWidth; x += 16)
                picture.fillRect(x, y, 16, 16,
                                 Color4B(static_cast<std::uint8_t>(x / 3), static_cast<std::uint8_t>(y / 4), 120, 255));
        const std::string file = (folder / "full-frame.png").string();
        picture.save(file);
        renderer = SceneRenderer::createOffscreen(kWidth, kHeight);
        renderer->setBlits(false);
        scene = Scene::create();
        scene->retain();
        std::vector<std::string> paths = FileUtils::shared().getSearchPaths();
        paths.push_back(folder.string() + "/");
        FileUtils::shared().setSearchPaths(paths);
        Sprite* sprite = Sprite::create("full-frame.png");
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setScaleX(320.0f / sprite->getContentSize().width);
        sprite->setScaleY(480.0f / sprite->getContentSize().height);
        scene->addChild(sprite);
    }
    ~Reference() { scene->release(); }
    void draw() { renderer->drawTree(scene); }
};

// One iteration draws the busiest screen once and the reference once, so both see the same load
// on the machine; the iteration time is the screen's alone.
void BM_BusiestScreenAgainstFullFramePicture(benchmark::State& state) {
    const std::filesystem::path& folder = dataFolder();
    scene::AlchemyScene* screen = testsupport::BusiestScreen::open(folder, Size(kWidth, kHeight));
    if (!screen) {
        state.SkipWithError("the busiest screen could not be built");
        return;
    }
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::createOffscreen(kWidth, kHeight);
    Reference reference(folder);
    renderer->draw(screen);  // warm: textures and label pictures made once
    reference.draw();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double ms = millisecondsOf([&] { renderer->draw(screen); });
        ours += ms;
        theirs += millisecondsOf([&] { reference.draw(); });
        state.SetIterationTime(ms / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["screen_ms"] = ours / n;
    state.counters["picture_ms"] = theirs / n;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_BusiestScreenAgainstFullFramePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
