/*
 * Checks the screen-area arithmetic that scenes and utilities derive from the current view, then
 * the placing of a sub menu inside that area. The geometry calls are static and take no view, so
 * the tests steer them through the Director singleton: install a view, or none, and then ask.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "Scene/BaseScene.h"
#include "Util/Util.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "TestPaths.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/files/FileUtils.h"

namespace {

using platform::Point;
using platform::Size;

TEST(GeometryTest, ScreenAreasForEachDesignHeight) {
    // Expected values for one design height at width 320. The content area starts at y 106 (480 -
    // 106 = 374 high) and the view area at y 50 (480 - 50 = 430 high, centre 50 + 215 = 265). The
    // content centre is 48 below the plain middle: 106 + 187 - 48 = 245.
    struct Case {
        float designHeight;
        Size content;
        Point centre;
        Size view;
        Point originCentre;
    };
    const std::vector<Case> cases = {
        {480, {320, 374}, {160, 245}, {320, 430}, {160, 265}},
        {568, {320, 462}, {160, 289}, {320, 518}, {160, 309}},
    };
    platform::Director& director = platform::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designHeight);
        // The frame has exactly the aspect ratio of the design size, so ShowAll has no borders to
        // add.
        platform::RefPtr<platform::View> view = platform::View::create(Size(640, c.designHeight * 2));
        view->setDesignResolutionSize(320, c.designHeight, platform::ResolutionPolicy::ShowAll);
        director.setView(view.get());
        EXPECT_EQ(scene::BaseScene::getContentAreaSize(), c.content);
        EXPECT_EQ(scene::BaseScene::getContentAreaOrigin(), Point(0, 106));
        EXPECT_EQ(scene::BaseScene::getMessageOrigin(), Point(0, 106));
        EXPECT_EQ(scene::BaseScene::getContentCenterWithoutMessageBox(), c.centre);
        EXPECT_EQ(scene::BaseScene::getContentCenter(120), c.centre + Point(0, 120));
        EXPECT_EQ(util::Util::getViewSize(), c.view);
        EXPECT_EQ(util::Util::getOrigin(), Point(0, 50));
        EXPECT_EQ(util::Util::getOriginCenter(), c.originCentre);
    }
    director.setView(nullptr);
    // No frame runs here, so the autoreleased views are let go by hand.
    platform::AutoreleasePool::shared().drain();
}

class PlainScreen : public scene::BaseScene {
public:
    static PlainScreen* create() {
        auto* s = new PlainScreen();
        s->autorelease();
        return s;
    }
};

TEST(GeometryTest, SubMenuSitsAboveTheMiddleOfTheContentArea) {
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "kivo" / "alchemy" / "parts");
    // The stream is a temporary, so the layout file is flushed and closed at the end of this
    // statement, before addSubMenu() looks for it.
    std::ofstream(assets.path() / "kivo" / "alchemy" / "parts" / "SubMenuProbe.json")
        << R"({"format": 1, "root": {"kind": "Node"}})";
    const auto oldPaths = platform::FileUtils::shared().getSearchPaths();
    platform::FileUtils::shared().setSearchPaths({assets.str() + "/"});
    platform::Log::setSink([](platform::LogLevel, const std::string&) {});

    platform::Director::getInstance().setView(nullptr);  // the 320 x 480 window
    platform::RefPtr<PlainScreen> screen = PlainScreen::create();
    // A layout that cannot be found yields null and must leave the screen without a sub menu.
    EXPECT_EQ(screen->addSubMenu("parts/SubMenuMissing"), nullptr);
    EXPECT_EQ(screen->getSubMenu(), nullptr);
    platform::Node* menu = screen->addSubMenu("parts/SubMenuProbe");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(screen->getSubMenu(), menu);
    EXPECT_EQ(menu->getParent(), screen.get());
    // With the 480 high window this is 106 + 187 - 10 = 283.
    EXPECT_EQ(menu->getPosition(), Point(0, 106 + 374 * 0.5f - 10));

    platform::Log::setSink(nullptr);
    platform::FileUtils::shared().setSearchPaths(oldPaths);
    platform::AutoreleasePool::shared().drain();
}

}  // namespace
