/*
 * Opens a real window on a private X server and drives it with synthetic events, to check touch
 * positions, letter-boxing, full screen and the back gesture. Events are queued first and take
 * effect when the window polls; it then passes touches to the dispatcher and size changes to the
 * view. The fixture starts the display before the window and ties window, dispatcher and view
 * together before a test runs. A resize is answered late, so tests wait for the view to reach the
 * new size before they measure anything.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SyntheticInput.h"
#include "TestPaths.h"
#include "XvfbDisplay.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchDelegate.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/render/PngImage.h"
#include "platform/render/RenderWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Claims every touch and keeps where it began.
struct Touches : Ref, TouchDelegate {
    // Positions are kept in design points, after the view has converted them from window pixels.
    std::vector<Point> began;
    bool onTouchBegan(Touch* t) override {
        began.push_back(t->getLocation());
        return true;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, which therefore has to
        // cope with a window that was never opened.
        ASSERT_TRUE(display_.ok()) << display_.error();
        window_ = RenderWindow::open("alchemy test", 640, 960);
        ASSERT_NE(window_, nullptr);
        view_ = RefPtr<View>(View::create(Size(640, 960)));
        view_->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        Director::getInstance().setView(view_.get());
        touches_ = makeRef<Touches>();
        dispatcher_.addTargetedDelegate(touches_.get(), 0, true);
        window_->attach(dispatcher_, view_.get());
    }
    void TearDown() override {
        // The delegate is taken out while touches_ still holds it, and the window is closed while
        // display_ still runs its server.
        dispatcher_.removeAllDelegates();
        Director::getInstance().setView(nullptr);
        window_.reset();
        AutoreleasePool::shared().drain();
    }

    /// Reads the window's events until the view has the window's size (the X server answers a
    /// resize asynchronously).
    bool settle(int width, int height) {
        // Up to 200 polls with 10 ms between them: about two seconds before the resize counts as
        // failed.
        for (int i = 0; i < 200; ++i) {
            window_->pollEvents();
            if (view_->getFrameSize() == Size(static_cast<float>(width), static_cast<float>(height)))
                return true;
            SDL_Delay(10);
        }
        return false;
    }
    desktoptest::SyntheticInput input() const { return {SDL_GetWindowID(window_->sdlWindow())}; }
    void click(int x, int y) {
        // Press and release are both queued before the single poll, so they are handled in that
        // order in one pass.
        input().button(true, x, y);
        input().button(false, x, y);
        window_->pollEvents();
    }
    void pressKey(SDL_Keycode sym, bool repeat = false) {
        input().key(sym, repeat);
        window_->pollEvents();
    }

    desktoptest::XvfbDisplay display_;
    std::unique_ptr<RenderWindow> window_;
    RefPtr<View> view_;
    TouchDispatcher dispatcher_;
    RefPtr<Touches> touches_;
};

TEST_F(WindowTest, AfterAResizeTheDesignStaysLetterBoxedAndClicksLandOnTheSameDesignPoints) {
    // A local of the test, so the renderer is gone before TearDown closes the window it draws to.
    std::unique_ptr<SceneRenderer> renderer = SceneRenderer::createForWindow(*window_);
    ASSERT_NE(renderer, nullptr);
    RefPtr<Scene> scene(Scene::create());
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 320, 480));
    testsupport::TempDir dir("alchemy-window");

    struct Case {
        int width, height;
    };
    // The first size, wider than the design (bars left and right), taller (bars above and below),
    // and not a whole multiple of the design.
    for (const Case c : {Case{640, 960}, Case{900, 600}, Case{400, 1000}, Case{733, 811}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(window_->sdlWindow(), c.width, c.height);
        // The figures below hold only once the view has the new size, so a resize that never
        // arrives ends the test here.
        ASSERT_TRUE(settle(c.width, c.height));

        // Where design point (80, 120) lies in window pixels, from the top-left corner.
        const float s = std::min(c.width / 320.0f, c.height / 480.0f);
        // The scale that fits both ways leaves equal bars on opposite sides. For 900 x 600, s =
        // min(2.8125, 1.25) = 1.25, left = (900 - 400) / 2 = 250 and bottom = 0. Design y counts
        // up from the bottom and window y down from the top, so point (80, 120) is clicked at x =
        // 250 + 100 = 350 and y = 600 - 150 = 450.
        const float left = (c.width - 320 * s) / 2, bottom = (c.height - 480 * s) / 2;
        touches_->began.clear();
        click(static_cast<int>(left + 80 * s), static_cast<int>(c.height - (bottom + 120 * s)));
        ASSERT_EQ(touches_->began.size(), 1u);
        // Window pixels are whole numbers: within one pixel of the point.
        EXPECT_NEAR(touches_->began[0].x, 80, 1 / s);
        // One window pixel covers 1 / s design points, so the tolerance follows the scale: 0.8
        // points at s = 1.25.
        EXPECT_NEAR(touches_->began[0].y, 120, 1 / s);

        const std::string shot = (dir.path() / "shot.png").string();
        // The screenshot is requested before the draw that fills it, and the file is read only
        // after that draw.
        renderer->saveScreenshot(shot);
        renderer->draw(scene.get());
        const PngImage image = PngImage::load(shot);
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        // The layer is white and the bars are black, so the red channel alone tells them apart.
        auto white = [&](float x, float y) {
            return image.pixel(static_cast<int>(x), static_cast<int>(y)).r == 255;
        };
        EXPECT_TRUE(white(c.width / 2.0f, c.height / 2.0f)) << "the design area is drawn in the middle";
        EXPECT_TRUE(white(left + 2, bottom + 2)) << "and reaches its corner";
        // Without a bar, left is 0 and left - 2 would fall outside the picture. At 400 x 1000 the
        // bars are above and below instead, with bottom = (1000 - 600) / 2 = 200.
        if (left >= 2) {
            EXPECT_FALSE(white(left - 2, c.height / 2.0f)) << "a black bar at the side";
        }
        if (bottom >= 2) {
            EXPECT_FALSE(white(c.width / 2.0f, bottom - 2)) << "a black bar above";
        }
    }
}

TEST_F(WindowTest, F11TogglesFullScreenAndEscIsTheBackGesture) {
    int backs = 0;
    // The third callback is the back gesture; the first two stay empty.
    window_->setCallbacks({{}, {}, [&backs] { ++backs; }});
    pressKey(SDLK_ESCAPE);
    pressKey(SDLK_ESCAPE, true);  // a held key repeats: one gesture only
    EXPECT_EQ(backs, 1);

    ASSERT_FALSE(window_->isFullscreen());
    pressKey(SDLK_F11);
    EXPECT_TRUE(window_->isFullscreen());
    // Full screen is the X screen's size; the view follows it.
    EXPECT_TRUE(settle(desktoptest::XvfbDisplay::kScreenWidth, desktoptest::XvfbDisplay::kScreenHeight))
        << view_->getFrameSize().width << "x" << view_->getFrameSize().height;
    // Leaving full screen has to bring back the earlier 640 x 960 window as well as clear the
    // flag.
    pressKey(SDLK_F11);
    EXPECT_FALSE(window_->isFullscreen());
    EXPECT_TRUE(settle(640, 960)) << view_->getFrameSize().width << "x" << view_->getFrameSize().height;
    EXPECT_EQ(backs, 1) << "F11 is not a back gesture";
}

}  // namespace
