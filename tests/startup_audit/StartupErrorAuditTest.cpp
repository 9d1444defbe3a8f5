// The screen shown for an unusable save, as a player meets it at the two phone frames: it passes
// the UI audit with both of its choices, and each choice does what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Layer/InfoDialogLayer.h"
#include "Manager/DataManager.h"
#include "Scene/StartupErrorScene.h"
#include "AuditedLaunch.h"
#include "FileBytes.h"
#include "TestPaths.h"
#include "UiAudit.h"
#include "platform/app/Application.h"
#include "platform/app/Director.h"
#include "platform/testing/TestHarness.h"

namespace {

namespace fs = std::filesystem;
using testsupport::UiAudit;

// The database connections live for the process, so every test here shares one data folder.
const testsupport::TempDir& dataFolder() {
    // Never deleted, so no destructor runs at exit while a connection may still use the folder.
    static const testsupport::TempDir* folder = new testsupport::TempDir("alchemy-startup-audit");
    return *folder;
}

// Looks only at the scene's direct children. Each match replaces the one before, so with several
// dialogs the last in the child list is returned, and null when there is none.
layer::InfoDialogLayer* frontDialog() {
    layer::InfoDialogLayer* found = nullptr;
    for (const auto& child : platform::Director::getInstance().getRunningScene()->getChildren())
        if (auto* dialog = platform::dyncast<layer::InfoDialogLayer>(child.get())) found = dialog;
    return found;
}

// Runs the real start-up on a damaged save at the frame size given as the parameter. Both tests
// depend on the tear-down to leave the shared folder as if no damaged save had been met before.
class StartupErrorAudit : public ::testing::TestWithParam<platform::Size> {
protected:
    void SetUp() override {
        // A run of x's lacks the header that SQLite files begin with, so it can't be opened as a
        // database. It must be in place before the launch reads the folder.
        testsupport::writeBytes(dataFolder().path() / "game.sqlite3", std::string(3000, 'x'));
        ASSERT_TRUE(launch_.start(GetParam(), dataFolder().path(),
                                  testsupport::binaryDir() / "test-output" / "startup_audit"));
        step(2);
        // The cast gives null when another scene is running, so the assertion below also proves
        // that the launch ended on the error screen.
        screen_ = platform::dyncast<scene::StartupErrorScene>(platform::Director::getInstance().getRunningScene());
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        launch_.stop();
        // The next test starts on a damaged save again: the connection a new game opened goes.
        manager::DataManager::sharedManager()->setAsideGameData();
        // Kept copies are numbered; one left behind would make the next test's copy something
        // other than the "damaged-1" that is expected.
        for (const auto& entry : fs::directory_iterator(dataFolder().path()))
            if (entry.path().filename().string().find("damaged") != std::string::npos) fs::remove(entry.path());
    }
    static void step(int frames = 1) { testsupport::AuditedLaunch::step(frames); }

    testsupport::AuditedLaunch launch_;
    scene::StartupErrorScene* screen_ = nullptr;
};

// Checks the kept copy's name first, then takes the OK choice and follows it to the next scene.
TEST_P(StartupErrorAudit, NewGameStartsTheSplashOnAFreshSave) {
    EXPECT_UI_AUDIT(launch_.audit(), "start-up error: damaged save");
    EXPECT_EQ(screen_->getKeptName(), "game.sqlite3.damaged-1");
    layer::InfoDialogLayer* dialog = frontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getOkButton(), nullptr);
    platform::TestHarness::tap(dialog->getOkButton());
    step(2);
    EXPECT_STREQ(platform::Director::getInstance().getRunningScene()->getKindName(), "InitializeScene");
    // The damaged file has been moved to its kept name by now, so a file under the usual name is
    // the new game's.
    EXPECT_TRUE(fs::is_regular_file(dataFolder().path() / "game.sqlite3"));
    EXPECT_FALSE(platform::Application::getInstance().isQuitRequested());
}

// Takes the other choice. As the damaged save was already set aside, the usual name must stay
// vacant: a file there would mean that a new game had begun.
TEST_P(StartupErrorAudit, QuitAsksTheHostToEndTheRun) {
    layer::InfoDialogLayer* dialog = frontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    platform::TestHarness::tap(dialog->getCancelButton());
    step();
    EXPECT_TRUE(platform::Application::getInstance().isQuitRequested());
    EXPECT_FALSE(fs::exists(dataFolder().path() / "game.sqlite3")) << "no new game was started";
}

INSTANTIATE_TEST_SUITE_P(Frames, StartupErrorAudit,
                         ::testing::Values(platform::Size(640, 960), platform::Size(640, 1136)),
                         [](const auto& info) {
                             // The casts to int give names such as 640x960. Printed as
                             // floating-point numbers, the sizes would hold a dot, which
                             // GoogleTest doesn't accept in a test name.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
