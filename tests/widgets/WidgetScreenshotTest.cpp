/*
 * Renders real widgets offscreen and checks that something was painted at chosen points. Widgets
 * are added to the scene and stepped before each draw, then the picture is saved and sampled. The
 * samples are compared only with the clear colour, so the test tolerates changes in artwork but
 * not a blank area.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "UI/NumPad.h"
#include "UI/TabWindow.h"
#include "UI/TapItem.h"
#include "WidgetFixture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/TextureCache.h"

using platform::TestHarness;

namespace {

// Compares red, green and blue only; alpha is ignored, so a pixel that differs from the other just
// in opacity counts as the same.
bool same(const platform::Color4B& a, const platform::Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class WidgetScreenshotTest : public WidgetTest {
protected:
    std::filesystem::path outputFolder() {
        const std::filesystem::path out = testsupport::binaryDir() / "test-output" / "widgets";
        std::filesystem::create_directories(out);
        return out;
    }
};

// Draws a tab window of entries and a number pad over it, and keeps the pictures in the build's
// test output for people to look at.
TEST_F(WidgetScreenshotTest, TabWindowAndNumberPadAreDrawn) {
    auto renderer = platform::SceneRenderer::createOffscreen(320, 480);
    ASSERT_NE(renderer, nullptr);
    platform::TextureCache::shared().removeAllTextures();
    // A loud magenta marks every pixel that nothing was drawn on, which is what the samples below
    // look for.
    const platform::Color4B clear(255, 0, 255, 255);
    renderer->setClearColor(clear);

    myui::TabWindow* window = myui::TabWindow::create("kivo/alchemy/parts/TabWindow");
    window->setPosition(160, 240);
    for (int tab = 1; tab <= 3; ++tab) window->setTabName(tab, "Tab " + std::to_string(tab));
    for (int i = 0; i < 12; ++i) {
        myui::TapItem* item = myui::TapItem::create();
        // Varies the entries: item ids cycle 1, 2, 3, counts run from 1 to 12 and qualities from
        // 10 to 120. Only the first entry shows the new icon.
        item->setupLazy("kivo/alchemy/parts/TapItemCommon", i, 1 + i % 3, "Moonleaf", i + 1);
        item->setQualityText(10 * (i + 1));
        item->setVisibleNewIcon(i == 0);
        window->addItem(1, item);
    }
    window->show(1);
    scene()->addChild(window);
    TestHarness::step(2);
    renderer->draw(scene());
    const std::filesystem::path list = outputFolder() / "tab_window.png";
    ASSERT_TRUE(renderer->saveScreenshot(list.string()));
    EXPECT_GT(std::filesystem::file_size(list), 0u);
    // From the top-left corner: the window's frame, the first entry and the first tab button.
    struct Spot {
        const char* what;
        // Rows count downwards here. The entry is sampled at y = 240 - 125 + 20 = 135 and the tab
        // button above it at y = 240 - 125 - 10 = 105.
        int x, y;
    } spots[] = {
        {"frame", 160, 240}, {"first entry", 20, 240 - 125 + 20}, {"tab button", 20, 240 - 125 - 10}};
    for (const Spot& s : spots) EXPECT_FALSE(same(renderer->pixelAt(s.x, s.y), clear)) << s.what;

    myui::NumPad* pad = myui::NumPad::create();
    pad->setNum(3);
    pad->setMaxNum(12);
    pad->setTitle("How many?");
    pad->setPosition(160, 240);
    scene()->addChild(pad);
    TestHarness::step(2);
    renderer->draw(scene());
    const std::filesystem::path padShot = outputFolder() / "num_pad.png";
    ASSERT_TRUE(renderer->saveScreenshot(padShot.string()));
    EXPECT_GT(std::filesystem::file_size(padShot), 0u);
    EXPECT_FALSE(same(renderer->pixelAt(160, 240), clear)) << "the pad's keys";
}

}  // namespace
