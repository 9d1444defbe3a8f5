/*
 * Times a frame of a made-up scene of panels and sprites, once left alone and once with a tap in
 * each frame. setUp() resets the platform, installs a view, runs the scene and takes one step
 * before timing starts. The first bench then walks the tree, outside the timed loop, to report the
 * load it measured. Both reset the platform at the end, so their nodes and touch delegates do not
 * carry over.
 */
#include <benchmark/benchmark.h>

#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TestHarness.h"

using namespace platform;

namespace {

/// A touch layer that claims touches inside its own rectangle, as dialogs and panels do.
class Panel : public Layer {
public:
    static Panel* create() {
        auto* p = new Panel();
        p->autorelease();
        return p;
    }
    bool onTouchBegan(Touch* touch) override {
        return Rect(Point(), getContentSize()).containsPoint(convertTouchToNodeSpace(touch));
    }
};

// The scene, 50 touch panels and 449 sprites: 500 nodes; 100 of the sprites move back and forth.
Scene* buildScene() {
    Scene* scene = Scene::create();
    int sprites = 0;
    for (int p = 0; p < 50; ++p) {
        Panel* panel = Panel::create();
        panel->setContentSize(Size(60, 40));
        // Five columns by ten rows, with integer division picking the row: panel 7 lands in column
        // 2, row 1, at (128, 44).
        panel->setPosition(static_cast<float>(p % 5) * 64, static_cast<float>(p / 5) * 44);
        panel->setTouchPriority(-(p % 4));
        panel->setTouchEnabled(true);
        scene->addChild(panel, p);
        // Fifty panels of nine would make 450 sprites, so the cap leaves the last panel with eight
        // and the total at 1 + 50 + 449 = 500.
        for (int s = 0; s < 9 && sprites < 449; ++s, ++sprites) {
            Sprite* sprite = Sprite::create();
            sprite->setContentSize(Size(8, 8));
            sprite->setPosition(static_cast<float>(s) * 6, 20);
            panel->addChild(sprite, s);
            // Picks sprites 0, 4, 8 up to 396, which makes 100; sprite 400 fails the second test.
            // The two moves cancel out, so a sprite does not drift however long the bench runs.
            if (sprites % 4 == 0 && sprites / 4 < 100)
                sprite->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(0.5f, Point(4, 0)), MoveBy::create(0.5f, Point(-4, 0))})));
        }
    }
    return scene;
}

// Adds to the caller's totals as it descends, so both must start at zero.
void count(const Node* n, int& nodes, std::size_t& actions) {
    ++nodes;
    actions += n->getNumberOfRunningActions();
    for (const auto& c : n->getChildren()) count(c.get(), nodes, actions);
}

void setUp() {
    TestHarness::resetPlatform();
    View* view = View::create(Size(640, 960), 4096);
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    Director::getInstance().setView(view);
    Director::getInstance().runWithScene(buildScene());
    TestHarness::step();
}

void BM_HeadlessFrame(benchmark::State& state) {
    setUp();
    for (auto _ : state) Director::getInstance().step(1.0f / 60);
    int nodes = 0;
    std::size_t actions = 0;
    count(Director::getInstance().getRunningScene(), nodes, actions);
    state.counters["nodes"] = nodes;
    state.counters["actions"] = static_cast<double>(actions);
    state.counters["delegates"] =
        static_cast<double>(Director::getInstance().getTouchDispatcher().getDelegateCount());
    TestHarness::resetPlatform();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same frame with one tap dispatched through all 50 delegates.
void BM_HeadlessFrameWithTap(benchmark::State& state) {
    setUp();
    int id = 0;
    for (auto _ : state) {
        // In design points this lies above the top row of panels, which ends at 9 * 44 + 40 = 436,
        // so no panel claims the tap and it passes through them all. The touch id cycles from 0 to
        // 7.
        TestHarness::tapAt(Point(300, 470), id++ & 7);
        Director::getInstance().step(1.0f / 60);
    }
    TestHarness::resetPlatform();
}
BENCHMARK(BM_HeadlessFrameWithTap)->Unit(benchmark::kMicrosecond);

}  // namespace
