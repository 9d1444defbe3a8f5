/*
 * Checks the windows that announce rewards, first one at a time and then as the series a layer
 * shows. The RewardDialogs tests call setup directly and read back the labels, icon and marks. The
 * RewardLayer tests put a RewardDialogLayer into the scene, run frames and tap the window's
 * button. The shared EventManager queue links the two: a window with nothing to show leaves one
 * pending entry there, and the layer moves on when a frame delivers it. Tests therefore run frames
 * between an action and its result, and a recorder counts the close events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/EventManager.h"
#include "Layer/RewardDialogLayer.h"
#include "Model/RewardData.h"
#include "Model/_UserItem.h"
#include "RewardFixture.h"
#include "UI/RewardDialog.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TestHarness.h"

namespace rewardtest {
namespace {

using model::RewardData;
using platform::TestHarness;

// A missing label turns into a text no window shows, so the comparison fails with a readable
// message instead of a null access.
std::string text(const platform::Label* label) { return label ? label->getString() : "<none>"; }

class RewardDialogs : public RewardTest {};

// What each kind's window shows. Labels a kind leaves alone keep the layout's text, so only the
// filled ones are compared ("" = not compared).
TEST_F(RewardDialogs, EachKindFillsItsWindow) {
    struct Case {
        RewardData reward;
        const char* layout;
        int id;
        std::string name, num, anyText;
        bool quality;  // quality label shown
        std::string qualityText;
    };
    // The expected texts follow from the fixture's rows. Shop item 8 sells item 2 at quality 35,
    // hence "Sunroot" and, through the text 'Q%d', "Q35"; shop item 9 has quality 0, which hides
    // the label. For map_object and city_object the type column of the master row picks the title,
    // so map object 2 is a town and 5 a place. The last two kinds fall back to the money layout
    // with the kind itself as the name.
    const std::vector<Case> cases = {
        {{"item", 2, 3, 3}, "GetDialogItem", 2, "Sunroot", "x3", "", true, "Q3"},
        {{"item", 2, 3, 0}, "GetDialogItem", 2, "Sunroot", "x3", "", false, ""},
        {{"money", 1500}, "GetDialogMoney", 0, "1500 G", "", "", false, ""},
        {{"magic_item", 5}, "GetDialogMagicItem", 0, "Magic Stone", "x5", "", false, ""},
        {{"companion", 1, 3}, "GetDialogCompanion", 1, "Bram", "", "", false, ""},
        {{"shop_item_ext", 8}, "GetDialogShopItemExt", 8, "Sunroot", "", "New goods at Olga's Materials", true, "Q35"},
        {{"shop_item_ext", 9}, "GetDialogShopItemExt", 9, "Moonleaf", "", "New goods at Olga's Materials", false, ""},
        {{"map_object", 2}, "GetDialogRelease", 0, "Brookvale", "", "New town on the map", false, ""},
        {{"map_object", 5}, "GetDialogRelease", 0, "Whisperwood", "", "New place on the map", false, ""},
        {{"city_object", 2}, "GetDialogRelease", 0, "To Brookvale", "", "New road opened", false, ""},
        {{"city_object", 1}, "GetDialogRelease", 0, "Olga's Materials", "", "New shop opened", false, ""},
        {{"fairy", 1, 2}, "GetDialogMoney", 0, "fairy", "", "----DUMMY----", false, ""},
        {{"shop_ext", 0}, "GetDialogMoney", 0, "shop_ext", "", "----DUMMY----", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.type + " " + std::to_string(c.reward.value1));
        // STREQ compares the characters; two equal layout names need not share a pointer.
        EXPECT_STREQ(myui::RewardDialog::layoutFor(c.reward), (std::string("dialog/") + c.layout).c_str());
        myui::RewardDialog* dialog = myui::RewardDialog::create();
        dialog->setup(c.reward);
        // Fatal, because the button and labels read below exist only once a layout is loaded.
        ASSERT_NE(dialog->getObj(), nullptr) << "no layout loaded";
        EXPECT_FALSE(dialog->isSkipped());
        EXPECT_EQ(dialog->getId(), c.id);
        ASSERT_NE(dialog->getButton(), nullptr);
        EXPECT_EQ(text(dialog->getNameLabel()), c.name);
        if (!c.num.empty()) {
            EXPECT_EQ(text(dialog->getNumLabel()), c.num);
        }
        if (!c.anyText.empty()) {
            EXPECT_EQ(text(dialog->getAnyTextLabel()), c.anyText);
        }
        // The label must exist even where it is hidden, since its visibility is read for every
        // row.
        ASSERT_NE(dialog->getQualityLabel(), nullptr);
        EXPECT_EQ(dialog->getQualityLabel()->isVisible(), c.quality);
        if (c.quality) {
            EXPECT_EQ(text(dialog->getQualityLabel()), c.qualityText);
        }
    }
    // The queue is not run or emptied inside the loop, so a single check at the end catches a
    // wrong skip in any row.
    EXPECT_EQ(event::EventManager::sharedManager()->pendingCount(), 0u) << "a shown reward moved on by itself";
}

TEST_F(RewardDialogs, PicturesComeFromTheRewardedThing) {
    struct Case {
        RewardData reward;
        std::string picture;
    };
    // The file name comes from different columns. Companion 1 leads to character 2, whose sprite
    // name is bram. Map object 5 uses its own id although its value is 1. City object 1 is a shop
    // and gives shop1, while city object 2 is a gate and shows the picture of the place it leads
    // to.
    const std::vector<Case> cases = {
        {{"item", 2, 1, 0}, "alchemy/item/2.png"},
        {{"companion", 1, 1}, "alchemy/face/bram.png"},
        {{"map_object", 5}, "kivoResources/alchemy/map/5.png"},
        {{"city_object", 1}, "kivoResources/alchemy/city/shop1.png"},
        {{"city_object", 2}, "kivoResources/alchemy/map/2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        myui::RewardDialog* dialog = myui::RewardDialog::create();
        dialog->setup(c.reward);
        ASSERT_NE(dialog->getIcon(), nullptr);
        platform::Sprite* expected = platform::Sprite::create(c.picture);
        ASSERT_NE(expected, nullptr) << "the built assets lack the picture";
        // Tells which file the icon came from without reading pixels. This relies on two sprites
        // of one path sharing a texture.
        EXPECT_EQ(dialog->getIcon()->getTexture(), expected->getTexture());
    }
}

TEST_F(RewardDialogs, TheNewMarkFollowsTheCollectionWhenTheWindowIsFilled) {
    myui::RewardDialog* first = myui::RewardDialog::create();
    first->setup({"item", 1, 2, 10});
    ASSERT_NE(first->getNewIcon(), nullptr);
    EXPECT_TRUE(first->getNewIcon()->isVisible());
    // The grant has to sit between the two setups: item 1 is unknown to the player's collection
    // for the first window and known for the second.
    RewardData("item", 1, 2, 10).grant(model::PayHistory::MissionReward);
    myui::RewardDialog* again = myui::RewardDialog::create();
    again->setup({"item", 1, 2, 10});
    EXPECT_FALSE(again->getNewIcon()->isVisible());
}

// Rewards with nothing to show load no window (which would have no button) and move on by themselves.
TEST_F(RewardDialogs, RewardsWithNothingToShowSkipThemselves) {
    // The reasons differ. "gem" and the empty text are no known kind, city object 3 is a person
    // and not a shop or gate, companion 3 points to character 99, which has no row, and the
    // remaining ids have no master row.
    const std::vector<RewardData> cases = {
        {"gem", 1}, {"", 0}, {"city_object", 3}, {"city_object", 99}, {"item", 999, 1}, {"companion", 3, 1},
        {"shop_item_ext", 99}, {"map_object", 99},
    };
    for (const RewardData& reward : cases) {
        SCOPED_TRACE(reward.type + " " + std::to_string(reward.value1));
        // Drops the entry left by the row before; without this the pending count would grow by one
        // with every row.
        event::EventManager::sharedManager()->removeQueue();
        myui::RewardDialog* dialog = myui::RewardDialog::create();
        dialog->setup(reward);
        EXPECT_EQ(dialog->getObj(), nullptr);
        EXPECT_TRUE(dialog->isSkipped());
        EXPECT_EQ(event::EventManager::sharedManager()->pendingCount(), 1u);
    }
}

class RewardLayer : public RewardTest {
protected:
    // Places the layer at the centre of the 320 x 480 scene and hands over object and rewards
    // before adding it. With an empty list it is out of the scene again when this returns. The
    // scene's reference ends when the layer removes itself, so tests that look at it afterwards
    // hold it in a RefPtr.
    layer::RewardDialogLayer* show(const std::vector<RewardData>& rewards, platform::Ref* object = nullptr) {
        layer::RewardDialogLayer* dialogs = layer::RewardDialogLayer::create();
        dialogs->setPosition(160, 240);
        dialogs->setObject(object);
        dialogs->setRewardData(rewards);
        scene()->addChild(dialogs);
        return dialogs;
    }
    // Returns void because the fatal assertions need it. They leave this helper alone, not the
    // calling test. The frame at the end delivers what the tap queued, so the next window, or the
    // closing, has been handled on return.
    static void tapDialog(layer::RewardDialogLayer* dialogs) {
        ASSERT_NE(dialogs->getDialog(), nullptr);
        ASSERT_NE(dialogs->getDialog()->getButton(), nullptr);
        TestHarness::tap(dialogs->getDialog()->getButton());
        frame();
    }
};

TEST_F(RewardLayer, ThreeRewardsTakeThreeTapsAndCloseOnce) {
    // Listens before the layer exists, so that no early close event is missed.
    auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent, "se_start"});
    platform::RefPtr<platform::Node> attached(platform::Node::create());
    platform::RefPtr<layer::RewardDialogLayer> dialogs(
        show({{"item", 2, 3, 3}, {"money", 1500}, {"magic_item", 5}}, attached.get()));
    frame();
    std::vector<std::string> names;
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        ASSERT_EQ(dialogs->getParent(), scene());
        names.push_back(text(dialogs->getDialog()->getNameLabel()));
        // The index already points past the window on screen: it is 1 while the first reward is
        // shown.
        EXPECT_EQ(dialogs->getNextIndex(), static_cast<std::size_t>(tap + 1));
        EXPECT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 0);
        tapDialog(dialogs.get());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sunroot", "1500 G", "Magic Stone"}));
    EXPECT_EQ(dialogs->getParent(), nullptr) << "the layer removes itself";
    // Gives a second close event the time to arrive, so the count proves exactly one.
    frame(3);
    ASSERT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 1);
    EXPECT_EQ(recorder->count("se_start"), 3) << "each tap plays the select sound";
    // The recorder also holds the tap sounds, which are passed over. The close event carries the
    // layer itself, and the listener gets the attached object through it.
    for (const auto& heard : recorder->heard) {
        if (heard.key != layer::RewardDialogLayer::kCloseEvent) continue;
        auto* closed = platform::dyncast<layer::RewardDialogLayer>(heard.object);
        ASSERT_EQ(closed, dialogs.get());
        EXPECT_EQ(closed->getObject(), attached.get());
    }
    // A closed window that stayed registered would still react to later taps.
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(myui::TapItemBase::kTapEvent), 0u);
}

TEST_F(RewardLayer, ADialogWithoutAWindowIsPassedOverAndStillCountsInTheOrder) {
    auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent});
    platform::RefPtr<layer::RewardDialogLayer> dialogs(show({{"money", 10}, {"gem", 1}, {"city_object", 3}, {"money", 20}}));
    frame();
    EXPECT_EQ(text(dialogs->getDialog()->getNameLabel()), "10 G");
    tapDialog(dialogs.get());
    // The two skipped rewards each move on at the next delivery of the queue.
    frame(2);
    ASSERT_NE(dialogs->getDialog(), nullptr);
    // Both skipped rewards were counted: the fourth reward is on screen, so the index stands at 4,
    // the length of the list.
    EXPECT_EQ(dialogs->getNextIndex(), 4u);
    EXPECT_EQ(text(dialogs->getDialog()->getNameLabel()), "20 G");
    tapDialog(dialogs.get());
    frame(2);
    EXPECT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 1);
    EXPECT_EQ(dialogs->getParent(), nullptr);
}

TEST_F(RewardLayer, OnlyUnknownRewardsStillClose) {
    auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent});
    platform::RefPtr<layer::RewardDialogLayer> dialogs(show({{"gem", 1}, {"gem", 2}}));
    // With no window to tap, frames alone have to carry the layer past both rewards and deliver
    // the close event.
    frame(4);
    EXPECT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 1);
    EXPECT_EQ(dialogs->getParent(), nullptr);
}

TEST_F(RewardLayer, AnEmptyListClosesAtOnce) {
    auto recorder = Recorder::listen({layer::RewardDialogLayer::kCloseEvent});
    platform::RefPtr<layer::RewardDialogLayer> dialogs(show({}));
    // Checked before any frame has run: the layer leaves at once, while the close event is counted
    // after frames.
    EXPECT_EQ(dialogs->getParent(), nullptr);
    EXPECT_EQ(dialogs->getDialog(), nullptr);
    frame(2);
    EXPECT_EQ(recorder->count(layer::RewardDialogLayer::kCloseEvent), 1);
}

TEST_F(RewardLayer, NothingBehindTheLayerTakesATap) {
    // Fills the whole scene and is added before the layer, so it lies underneath and would count
    // any tap the layer let through.
    platform::ControlButton* behind = platform::ControlButton::create("Behind", "kivoResources/font/mplus-2c-heavy.ttf", 12);
    behind->setPreferredSize(platform::Size(320, 480));
    behind->setPosition(160, 240);
    int taps = 0;
    behind->addTargetWithActionForControlEvents(
        behind, [&taps](platform::Ref*, platform::ControlEvent) { ++taps; }, platform::ControlEvent::TouchUpInside);
    scene()->addChild(behind);
    platform::RefPtr<layer::RewardDialogLayer> dialogs(show({{"money", 10}}));
    frame();
    // One tap goes to the corner and one to the centre, where the window is. Neither may reach the
    // button behind or close the window.
    TestHarness::tapAt(platform::Point(20, 20));
    TestHarness::tapAt(platform::Point(160, 240));
    frame();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(dialogs->getParent(), scene()) << "a tap beside the button does not close the window";
}

}  // namespace
}  // namespace rewardtest
