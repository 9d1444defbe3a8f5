/*
 * Drives a launched game by posting scene changes and tapping nodes. Launch and clean-up are
 * passed on to AuditedLaunch, with a flag that pairs them. Each action runs some frames
 * afterwards, so callers see its result.
 */
#include "LaunchedGame.h"

#include <gtest/gtest.h>

#include "Scene/SceneChangeRequest.h"
#include "TestPaths.h"
#include "platform/app/Director.h"
#include "platform/scene/ControlButton.h"
#include "platform/testing/TestHarness.h"

namespace testsupport {

bool LaunchedGame::start(const TempDir& dataFolder, const platform::Size& frame, const std::filesystem::path& shots) {
    // Set before the launch, so that a failed one is cleaned up too.
    started_ = true;
    const bool launched = launch_.start(frame, dataFolder.path(), shots);
    EXPECT_TRUE(launched);
    if (launched) step();
    return launched;
}

void LaunchedGame::stop() {
    // Makes an explicit stop followed by the destructor clean up only once.
    if (!started_) return;
    started_ = false;
    launch_.stop();
}

platform::Scene* LaunchedGame::open(const std::string& name) {
    EXPECT_TRUE(scene::SceneChangeRequest::post(name)) << name;
    step(4);
    return platform::Director::getInstance().getRunningScene();
}

void LaunchedGame::tap(const platform::Node* node) {
    // A fatal assertion only returns from this function; the calling test goes on.
    ASSERT_NE(node, nullptr);
    platform::TestHarness::tap(node);
    step(2);
}

platform::ControlButton* LaunchedGame::buttonTitled(platform::Node* root, const std::string& title) {
    // A parent is tested before its children, and a null root simply finds nothing.
    if (!root) return nullptr;
    if (auto* button = platform::dyncast<platform::ControlButton>(root))
        if (button->getTitleForState(platform::ControlState::Normal) == title) return button;
    for (const auto& child : root->getChildren())
        if (platform::ControlButton* found = buttonTitled(child.get(), title)) return found;
    return nullptr;
}

}  // namespace testsupport
