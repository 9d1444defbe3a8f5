#include <gtest/gtest.h>

#include <cmath>

#include "UI/ControlButtonCustom.h"
#include "UI/ScrollBar.h"
#include "WidgetFixture.h"

namespace {

using ScrollBarTest = WidgetTest;

TEST_F(ScrollBarTest, ThumbShowsTheVisibleShareAndFollowsTheOffset) {
    struct Case {
        float content, view, offset;
        bool thumbShown;
        float thumbHeight;
        float y;  // thumb position; NAN: unchanged from before
    };
    const Case cases[] = {
        {400, 100, 0, true, 25, -37.5f},    // offset 0: bottom
        {400, 100, 300, true, 25, 37.5f},   // content - view: top
        {400, 100, 150, true, 25, 0},       // half way
        {400, 100, 1000, true, 25, 37.5f},  // clamped to the track
        {400, 100, -50, true, 25, -37.5f},  // clamped to the track
        {80, 100, 10, false, 100, NAN},     // all in view
        {100, 100, 10, false, 100, NAN},    // exactly in view
        {0, 0, 0, false, 100, NAN},         // empty tab
        {0, 250, 5, false, 100, NAN},       // empty tab in a real view
    };
    for (const Case& c : cases) {
        myui::ScrollBar* bar = myui::ScrollBar::create();
        ASSERT_NE(bar->getBarSprite(), nullptr);
        bar->getBarSprite()->setPositionY(7);
        bar->setLength(100, c.content, c.view);
        EXPECT_EQ(bar->getBackgroundSprite()->getContentSize().height, 100);
        EXPECT_EQ(bar->getBarSprite()->isVisible(), c.thumbShown) << c.content << "/" << c.view;
        EXPECT_FALSE(std::isnan(bar->getRatio()));
        if (c.thumbShown) {
            EXPECT_FLOAT_EQ(bar->getBarSprite()->getContentSize().height, c.thumbHeight);
        }
        const float before = bar->getBarSprite()->getPositionY();
        bar->setBarPosision(c.offset);
        const float y = bar->getBarSprite()->getPositionY();
        if (std::isnan(c.y)) {
            EXPECT_EQ(y, before) << "a hidden thumb is not moved";
        } else {
            EXPECT_FLOAT_EQ(y, c.y) << "offset " << c.offset;
        }
        EXPECT_FALSE(std::isnan(y));
    }
}

}  // namespace
