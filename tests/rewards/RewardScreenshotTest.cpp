/*
 * Draws the reward windows off screen at two phone heights, saves a picture of each and measures
 * whether it can be read and closed. For each height the test sets the view, resolution and asset
 * paths, then shows one reward after another in its own layer. Frames run first to lay the window
 * out, then it is drawn, its labels are compared with the drawn pixels, and its button is tapped.
 * The resolution is kept in process-wide global values, so these are cleared before and after each
 * run.
 */
#include "UiAudit.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Event/EventManager.h"
#include "Layer/RewardDialogLayer.h"
#include "Model/GlobalEntity.h"
#include "Model/GlobalEntity.h"
#include "Model/RewardData.h"
#include "RewardFixture.h"
#include "TestPaths.h"
#include "UI/RewardDialog.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/files/FileUtils.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextureCache.h"
#include "platform/testing/TestHarness.h"

namespace rewardtest {
namespace {

using model::RewardData;

/// The world rectangle of a node's content.
platform::Rect worldBox(const platform::Node* node) {
    // Turns two opposite corners into world space and sorts them, so a node mirrored by a negative
    // scale still gets a positive width and height. The box is exact as long as the node is not
    // rotated.
    const platform::Size size = node->getContentSize();
    const platform::Point a = node->convertToWorldSpace(platform::Point(0, 0));
    const platform::Point b = node->convertToWorldSpace(platform::Point(size.width, size.height));
    return platform::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Touching edges count as inside, so a text may reach right up to the frame.
bool inside(const platform::Rect& outer, const platform::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

/// The window's own texts; button titles are the shared button pictures' concern and are left out.
void collectVisibleLabels(platform::Node* node, std::vector<platform::Label*>& labels) {
    // Stops the whole branch: a label under a hidden parent is not seen by the player even if its
    // own flag says visible.
    if (!node->isVisible() || platform::dyncast<platform::ControlButton>(node)) return;
    if (auto* label = platform::dyncast<platform::Label>(node))
        if (!label->getString().empty()) labels.push_back(label);
    for (const auto& child : node->getChildren()) collectVisibleLabels(child.get(), labels);
}

// Relative luminance from 0 for black to 1 for white. Channel values are gamma coded, so they are
// made linear first; the weights add up to 1, with green counting most.
double luminance(const platform::Color3B& c) {
    auto channel = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The brighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, and black on white gives 1.05 / 0.05 = 21, the highest value.
double contrast(const platform::Color3B& a, const platform::Color3B& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The int parameter is the screen height in pixels; the width is 640 throughout.
class RewardScreenshots : public RewardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // The process-wide store of global values is made on first use; make it before objects are counted.
        model::GlobalEntity::removeAllObjects();
        RewardTest::SetUp();
    }
    void TearDown() override {
        // The resolution choice leaves the screen height in the global values.
        model::GlobalEntity::removeAllObjects();
        RewardTest::TearDown();
    }
};

// Every kind's window as the player meets it on a 640-pixel-wide phone: drawn for people to look
// at, with its texts inside the window frame and its button taking a tap at its centre.
TEST_P(RewardScreenshots, EveryKindIsReadableAndClosesByItsButton) {
    const int height = GetParam();
    platform::RefPtr<platform::View> view(platform::View::create(platform::Size(640, static_cast<float>(height)), 4096));
    platform::Director::getInstance().setView(view.get());
    AppDelegate::applyResolution(view.get(), testsupport::assetsDir().string());
    // Read after applyResolution, which sets its own asset path in place of those from the
    // fixture. The test folder is then put back in front, so the test databases are found before
    // built assets. The size is asserted because the first entry is used unchecked below.
    const std::vector<std::string> builtPaths = platform::FileUtils::shared().getSearchPaths();
    ASSERT_EQ(builtPaths.size(), 1u);
    platform::FileUtils::shared().setSearchPaths({testAssetsFolder(), builtPaths[0]});
    testsupport::UiAudit audit(640, height);
    auto renderer = platform::SceneRenderer::createOffscreen(640, height);
    ASSERT_NE(renderer, nullptr);
    // Pictures loaded earlier may come from other search paths, for example those of the run at
    // the other height. Dropping them makes this run load its own.
    platform::TextureCache::shared().removeAllTextures();

    struct Case {
        const char* file;
        RewardData reward;
    };
    const std::vector<Case> cases = {
        {"item", {"item", 2, 3, 35}},          {"money", {"money", 1500}},
        {"magic_item", {"magic_item", 5}},     {"companion", {"companion", 1, 3}},
        {"shop_item_ext", {"shop_item_ext", 8}}, {"map_object", {"map_object", 5}},
        {"city_object", {"city_object", 1}},   {"fairy", {"fairy", 1, 1}},
    };
    const std::filesystem::path out = testsupport::binaryDir() / "test-output" / "rewards";
    // Creates missing parents as well and accepts a folder that is already there, so both heights
    // can write to it.
    std::filesystem::create_directories(out);
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    const platform::Point origin = platform::Director::getInstance().getVisibleOrigin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new recorder for each reward, so the count of 1 below refers to this window alone.
        auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent});
        platform::RefPtr<layer::RewardDialogLayer> dialogs(layer::RewardDialogLayer::create());
        // The visible area need not start at zero or cover the whole design size, so the centre is
        // worked out from its origin.
        dialogs->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        dialogs->setRewardData({c.reward});
        scene()->addChild(dialogs.get());
        frame(2);
        myui::RewardDialog* dialog = dialogs->getDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getObj(), nullptr);

        EXPECT_UI_AUDIT(audit, std::string("reward window: ") + c.file);
        // Must come before the screenshot and pixelAt, which read what was drawn last.
        renderer->draw(scene());
        const std::string name = std::string(c.file) + "-640x" + std::to_string(height) + ".png";
        ASSERT_TRUE(renderer->saveScreenshot((out / name).string()));

        // The window frame is the first child of the document root.
        platform::Node* root = dialog->getObj();
        // Fatal, since front() on an empty list is undefined.
        ASSERT_FALSE(root->getChildren().empty());
        const platform::Rect window = worldBox(root->getChildren().front().get());
        EXPECT_TRUE(inside(platform::Rect(origin, visible), window)) << "the window leaves the screen";
        std::vector<platform::Label*> labels;
        collectVisibleLabels(root, labels);
        EXPECT_GE(labels.size(), 2u);
        // Texts against what is drawn around them: the corners of a label's box show its background.
        const float scale = 640.0f / visible.width;
        for (platform::Label* label : labels) {
            const platform::Rect box = worldBox(label);
            EXPECT_TRUE(inside(window, box)) << "\"" << label->getString() << "\" leaves the window";
            // Starts at the highest possible ratio, so the first corner can lower it; in the end
            // it holds the worst of the four.
            double lowest = 21;
            for (const platform::Point& corner : {box.origin, platform::Point(box.getMaxX(), box.getMaxY()),
                                                  platform::Point(box.getMinX(), box.getMaxY()),
                                                  platform::Point(box.getMaxX(), box.getMinY())}) {
                // The clamp is needed at the edges: a corner on the right border comes to column
                // 640, one past the last.
                const int x = std::clamp(static_cast<int>((corner.x - origin.x) * scale), 0, 639);
                // World y grows upwards and picture rows grow downwards, so the row is counted
                // from the height. With a visible width of 320 the scale is 2, and a point 10
                // above the bottom lies 20 rows up from the lower edge.
                const int y = std::clamp(static_cast<int>(height - (corner.y - origin.y) * scale), 0, height - 1);
                const platform::Color4B p = renderer->pixelAt(x, y);
                // Uses the displayed colour, which is what the player sees, against the pixel at
                // the corner, where the glyphs hardly reach.
                lowest = std::min(lowest, contrast(label->getDisplayedColor(), platform::Color3B(p.r, p.g, p.b)));
            }
            // 4.5 is the usual minimum ratio for text of normal size.
            EXPECT_GE(lowest, 4.5) << "\"" << label->getString() << "\" is hard to read";
        }
        platform::ControlButton* button = dialog->getButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        EXPECT_TRUE(inside(window, worldBox(button)));

        // Taps a place on the screen and does not trigger the button directly, so anything lying
        // over the button would make the test fail.
        platform::TestHarness::tapAt(platform::TestHarness::worldCentre(button));
        frame(2);
        EXPECT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 1) << "the button did not take the tap";
        EXPECT_EQ(dialogs->getParent(), nullptr);
        // Ends the listening before the next reward is shown, so this recorder does not stay
        // registered with the shared manager.
        event::EventManager::sharedManager()->removeListener(recorder.get());
    }
    // The resolution choice leaves the screen height in the global values.
    model::GlobalEntity::removeAllObjects();
}

// A 2:3 screen and a taller one of about 9:16, so the layout is checked with little and with more
// height.
INSTANTIATE_TEST_SUITE_P(Phones, RewardScreenshots, ::testing::Values(960, 1136));

}  // namespace
}  // namespace rewardtest
