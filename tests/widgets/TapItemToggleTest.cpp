/*
 * Checks that an entry's selection mark follows setSelected() in both directions and that its
 * price and level setters format their labels. The entry is set up at once, so its labels exist
 * before any setter runs.
 */
#include <gtest/gtest.h>

#include "UI/TapItemToggle.h"
#include "WidgetFixture.h"

namespace {

using TapItemToggleTest = WidgetTest;

TEST_F(TapItemToggleTest, MarkFollowsTheSelectionAndTextsUseTheirFormats) {
    myui::TapItemToggle* item = myui::TapItemToggle::create();
    item->setup("kivo/alchemy/parts/TapItemCompanion", 2);
    scene()->addChild(item);
    ASSERT_NE(item->getToggleIcon(), nullptr);
    EXPECT_FALSE(item->getToggleIcon()->isVisible()) << "an entry starts unselected";
    EXPECT_FALSE(item->isSelected());
    item->setSelected(true);
    EXPECT_TRUE(item->getToggleIcon()->isVisible());
    EXPECT_TRUE(item->isSelected());
    item->setSelected(false);
    EXPECT_FALSE(item->getToggleIcon()->isVisible());

    item->setPriceText(250);
    // The number is kept beside the formatted text, so callers needn't parse "250 G" to get 250.
    EXPECT_EQ(item->getPrice(), 250);
    EXPECT_EQ(item->getPriceText()->getString(), "250 G");
    item->setLevelText(5);
    EXPECT_EQ(item->getLevelText()->getString(), "Lv 5");
    item->setVisibleLevelText(false);
    EXPECT_FALSE(item->getLevelText()->isVisible());
}

}  // namespace
