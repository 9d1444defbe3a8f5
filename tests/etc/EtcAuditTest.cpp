// The other menu as a player meets it at the two phone frames, with the desktop's stand-in web
// view: the menu, a page loading, a page shown, the version-up dialog, each passing the UI audit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LaunchedGame.h"
#include "Layer/AdLayer.h"
#include "Layer/BasicWebView.h"
#include "Layer/VersionUpInfoDialog.h"
#include "Scene/EtcScene.h"
#include "TestPaths.h"
#include "UiAudit.h"
#include "Util/Util.h"
#include "platform/app/Director.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace {

using testsupport::LaunchedGame;

const testsupport::TempDir& dataFolder() {
    static const testsupport::TempDir* folder = new testsupport::TempDir("etc-audit");
    return *folder;
}

layer::BasicWebView* openPage(platform::Node* scene) {
    for (const auto& child : scene->getChildren())
        if (auto* page = platform::dyncast<layer::BasicWebView>(child.get())) return page;
    return nullptr;
}

class EtcAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        host_ = std::make_unique<platform::DesktopHost>(
            platform::HostBridge::shared(), platform::DesktopHost::Options{dataFolder().str() + "/", "1.0.0", false});
        ASSERT_TRUE(game_.start(dataFolder(), GetParam(), testsupport::binaryDir() / "test-output" / "etc"));
    }
    void TearDown() override {
        util::Util::setServerAppVersion("0.0.0");
        game_.stop();
        layer::AdLayer::removeWebView();  // its host object goes with the host
        host_.reset();
        platform::HostBridge::shared().reset();
    }
    // The desktop host completes queued page loads once a frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            host_->update();
            LaunchedGame::step();
        }
    }

    std::unique_ptr<platform::DesktopHost> host_;
    LaunchedGame game_;
};

TEST_P(EtcAudit, EveryStateOfTheOtherMenuPassesTheAudit) {
    auto* etc = platform::dyncast<scene::EtcScene>(game_.open("other"));
    ASSERT_NE(etc, nullptr);
    testsupport::UiAudit& audit = game_.audit();
    EXPECT_UI_AUDIT(audit, "other menu");

    for (const char* title : {"Help", "Credits", "News"}) {
        // The tap adds the page layer; the stand-in view has not loaded it before the next frame.
        platform::TestHarness::tap(LaunchedGame::buttonTitled(etc, title));
        LaunchedGame::step();
        layer::BasicWebView* page = openPage(etc);
        ASSERT_NE(page, nullptr) << title;
        ASSERT_TRUE(page->getOverlay()->isVisible()) << title;
        EXPECT_UI_AUDIT(audit, std::string("page loading: ") + title);
        frames(2);
        ASSERT_TRUE(page->getPanel()->isVisible()) << title;
        EXPECT_UI_AUDIT(audit, std::string("page shown: ") + title);
        LaunchedGame::tap(LaunchedGame::buttonTitled(page->getPanel(), "Close"));
        EXPECT_EQ(openPage(etc), nullptr) << title;
    }

    util::Util::setServerAppVersion("99.0.0");
    platform::RefPtr<layer::VersionUpInfoDialog> dialog(layer::VersionUpInfoDialog::create());
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    frames(2);
    EXPECT_UI_AUDIT(audit, "version-up dialog");
}

INSTANTIATE_TEST_SUITE_P(Frames, EtcAudit, ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
