#include <filesystem>
#include <string>

#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Layer/InfoDialogLayer.h"
#include "ShellUiTest.h"
#include "TestPaths.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/TextureCache.h"

namespace shelltest {
namespace {

bool same(const platform::Color4B& a, const platform::Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class ShellScreenshotTest : public ShellUiTest {};

// Draws a screen with the header, the menu and an open dialog, and keeps the picture in the build's
// test output for people to look at.
TEST_F(ShellScreenshotTest, HeaderMenuAndDialogAreDrawn) {
    auto renderer = platform::SceneRenderer::createOffscreen(320, 480);
    ASSERT_NE(renderer, nullptr);
    // Pictures loaded before the renderer existed have no pixels.
    platform::TextureCache::shared().removeAllTextures();
    const platform::Color4B clear(255, 0, 255, 255);
    renderer->setClearColor(clear);

    setUser(2, 40, 1, 7, 1200, kNow + 125);
    layer::HeaderLayer* header = layer::HeaderLayer::create();
    ASSERT_NE(header, nullptr);
    scene_->addChild(header);
    layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create();
    ASSERT_NE(menu, nullptr);
    menu->setSelectIndex(layer::IndexAlchemy);
    scene_->addChild(menu);
    layer::InfoDialogLayer* dialog = layer::InfoDialogLayer::create();
    ASSERT_NE(dialog, nullptr);
    dialog->setTitle("Alchemy");
    dialog->setBody("Combine these materials?");
    dialog->show();
    step(2);

    renderer->draw(scene_);
    const std::filesystem::path out = testsupport::binaryDir() / "test-output" / "shell_ui";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(renderer->saveScreenshot((out / "header_menu_dialog.png").string()));
    EXPECT_TRUE(std::filesystem::file_size(out / "header_menu_dialog.png") > 0);

    // Pixels from the top-left corner: header, menu, dialog frame, and the dimmed screen.
    struct Spot {
        const char* what;
        int x, y;
    } spots[] = {{"header", 150, 4}, {"menu", 4, 480 - 50 - 2}, {"dialog", 160, 240 - 80}};
    for (const Spot& s : spots) EXPECT_FALSE(same(renderer->pixelAt(s.x, s.y), clear)) << s.what;
    const platform::Color4B dimmed = renderer->pixelAt(10, 150);
    EXPECT_LT(dimmed.r, clear.r) << "the dimmer lies over the screen";
    EXPECT_GT(dimmed.r, 0);
    // The ad strip is not covered by the menu.
    EXPECT_LT(renderer->pixelAt(4, 478).r, clear.r);
}

}  // namespace
}  // namespace shelltest
