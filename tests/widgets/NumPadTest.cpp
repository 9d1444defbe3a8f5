/*
 * Opens a number pad in the scene, finds its keys and buttons by searching the node tree, and taps
 * them as a player would. The tests check the value, its display, the sounds and the events sent
 * on finishing or cancelling. A pad starts from a preset value, which the first digit replaces and
 * later digits extend. Finishing or cancelling takes the pad out of the scene, so the value is
 * read while the finish event is being handled.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "UI/NumPad.h"
#include "UI/NumPadItem.h"
#include "WidgetFixture.h"

using platform::TestHarness;

namespace {

// Searches depth first and tests a node before its children, so the first match in tree order
// wins. Returns null when nothing matches; `root` itself must not be null.
platform::Node* findNode(platform::Node* root, const std::function<bool(platform::Node*)>& wanted) {
    if (wanted(root)) return root;
    for (const auto& child : root->getChildren())
        if (platform::Node* found = findNode(child.get(), wanted)) return found;
    return nullptr;
}

class NumPadTest : public WidgetTest {
protected:
    // The number is set before its limits, so it can be outside them at first. The checks on range
    // run after the pad has entered the scene and one frame has passed.
    myui::NumPad* openPad(int num, int minNum, int maxNum) {
        myui::NumPad* pad = myui::NumPad::create();
        pad->setNum(num);
        pad->setMinNum(minNum);
        pad->setMaxNum(maxNum);
        pad->setTitle("How many?");
        pad->setPosition(160, 240);
        scene()->addChild(pad);
        TestHarness::step();
        return pad;
    }
    platform::Node* key(myui::NumPad* pad, int digit) {
        return findNode(pad, [digit](platform::Node* n) {
            auto* item = platform::dyncast<myui::NumPadItem>(n);
            return item && item->getNum() == digit;
        });
    }
    // Matches the whole title, so "C" does not find "Cancel". Digit keys are left out, so the
    // result is one of the pad's other buttons, or null.
    platform::Node* button(myui::NumPad* pad, const std::string& title) {
        return findNode(pad, [&title](platform::Node* n) {
            auto* b = platform::dyncast<platform::ControlButton>(n);
            return b && !platform::dyncast<myui::NumPadItem>(n) &&
                   b->getTitleForState(platform::ControlState::Normal) == title;
        });
    }
    /// Types the digits of `digits` through the pad's keys, one tap each.
    void type(myui::NumPad* pad, const std::string& digits) {
        for (char c : digits) {
            // Works for the characters 0 to 9; for others no key is found. The assertion then ends
            // this helper but not the calling test, because a fatal failure returns only from the
            // current function.
            platform::Node* k = key(pad, c - '0');
            ASSERT_NE(k, nullptr) << c;
            TestHarness::tap(k);
        }
    }
};

TEST_F(NumPadTest, ShowsTheValueBroughtIntoRangeWithTheMaximum) {
    struct Case {
        int num, minNum, maxNum;
        int shown;
    };
    const Case cases[] = {
        {0, 1, 10, 1},     // raised to the minimum
        {50, 0, 12, 12},   // lowered to the maximum
        {7, 0, 12, 7},     // already in range
        {50, 20, 12, 50},  // no maximum applies when the minimum is above it
    };
    for (const Case& c : cases) {
        myui::NumPad* pad = openPad(c.num, c.minNum, c.maxNum);
        EXPECT_EQ(pad->getNum(), c.shown);
        ASSERT_NE(pad->getDisplay(), nullptr);
        EXPECT_EQ(pad->getDisplay()->getString(), std::to_string(c.shown));
        EXPECT_EQ(pad->getMaxNumText()->getString(), "Max " + std::to_string(c.maxNum));
        EXPECT_EQ(pad->getTitle()->getString(), "How many?");
        EXPECT_FALSE(pad->getDoneFirstInput());
        // Each case opens its own pad, so the old one must go before the next is added.
        pad->removeFromParent();
    }
}

TEST_F(NumPadTest, FirstDigitReplacesThePresetAndLaterDigitsAppendUpToTheMaximum) {
    struct Case {
        int num, minNum, maxNum;
        std::string digits;
        int expected;
    };
    // With a maximum of 12, "13" gives 1 and then 13, which is lowered to 12. "007" gives 0, 0 and
    // 7, so leading zeros leave no trace. In the last case the minimum is above the maximum, so
    // the maximum of 12 is ignored and the value stops at INT_MAX.
    const Case cases[] = {
        {5, 0, 12, "1", 1},
        {5, 0, 12, "13", 12},
        {5, 0, 99, "42", 42},
        {5, 0, 99, "007", 7},
        // Ten and more digits pass the int range before the maximum is applied.
        {0, 0, INT_MAX, "99999999999", INT_MAX},
        {0, 0, INT_MAX, "2147483647", INT_MAX},
        {0, 0, INT_MAX, "2147483648", INT_MAX},
        {0, 0, 1000000, "999999999999", 1000000},
        {0, 20, 12, "99999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        myui::NumPad* pad = openPad(c.num, c.minNum, c.maxNum);
        type(pad, c.digits);
        EXPECT_EQ(pad->getNum(), c.expected) << c.digits;
        EXPECT_EQ(pad->getDisplay()->getString(), std::to_string(c.expected)) << c.digits;
        pad->removeFromParent();
    }
}

TEST_F(NumPadTest, EachDigitPlaysTheSelectSound) {
    myui::NumPad* pad = openPad(5, 0, 12);
    // Sounds are recorded even when no event keys are asked for.
    EventRecorder* recorder = listen({});
    type(pad, "12");
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", "se_start"}));
}

TEST_F(NumPadTest, DeleteThenFinishReportsTheMinimum) {
    myui::NumPad* pad = openPad(8, 3, 12);
    type(pad, "9");
    // Listening starts after the 9 is typed, so its sound is not in the list checked below.
    EventRecorder* recorder = listen({myui::NumPad::kFinishEvent, myui::NumPad::kCancelEvent});
    // The pad cannot report -1 with a minimum of 3, so this value remains only if the finish event
    // never arrives.
    int reported = -1;
    recorder->onHeard = [&](event::Event* e) {
        if (e->isEqualKey(myui::NumPad::kFinishEvent))
            reported = platform::dyncast<myui::NumPad>(e->getObject())->getNum();
    };
    ASSERT_NE(button(pad, "C"), nullptr);
    TestHarness::tap(button(pad, "C"));
    // Deleting goes back to the minimum of 3, not to the preset 8 or to zero. It also clears the
    // first-input mark, so the next digit would replace the 3.
    EXPECT_EQ(pad->getDisplay()->getString(), "3");
    EXPECT_FALSE(pad->getDoneFirstInput());
    TestHarness::tap(button(pad, "OK"));
    EXPECT_EQ(reported, 3);
    // One sound for "C" and one for "OK", which comes before the finish event.
    EXPECT_EQ(recorder->keys(),
              (std::vector<std::string>{"se_start", "se_start", myui::NumPad::kFinishEvent}));
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "the pad removes itself";
}

TEST_F(NumPadTest, CancelReportsOnlyTheCancelAndLeaves) {
    myui::NumPad* pad = openPad(4, 0, 12);
    type(pad, "7");
    EventRecorder* recorder = listen({myui::NumPad::kFinishEvent, myui::NumPad::kCancelEvent});
    ASSERT_NE(button(pad, "Cancel"), nullptr);
    TestHarness::tap(button(pad, "Cancel"));
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", myui::NumPad::kCancelEvent}));
    // Entry 0 is the button's sound, so the cancel event is entry 1. The pad has left the scene by
    // now, and only its address is compared.
    EXPECT_EQ(recorder->heard[1].object, pad);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NumPadTest, TouchesBesideTheKeysReachNothingBehindThePad) {
    myui::NumPad* pad = openPad(4, 0, 12);
    ASSERT_TRUE(pad->hasBackLayer());
    EXPECT_TRUE(pad->isValid());
    // The pad claims the touch: nothing behind it and none of its keys reacts.
    EventRecorder* recorder = listen({});
    TestHarness::tapAt(platform::Point(5, 5));
    // Even the select sound would show up here, so an empty record means that no key took the tap.
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_EQ(pad->getNum(), 4);
}

}  // namespace
