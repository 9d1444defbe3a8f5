/*
 * Follows the header's bars and labels frame by frame as the stored user record changes. Most
 * tests write a record, add the header, which shows it at once, then write a second record and
 * post the update event, after which the bars run from the old values to the new. traceBar steps
 * the director and notes each change, perLevel cuts the result where a bar falls back, and run
 * builds the percentages to compare with. The others cover limits of the percentages, the power
 * countdown, number grouping and how long the header listens.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Event/EventManager.h"
#include "Layer/HeaderLayer.h"
#include "platform/app/Director.h"
#include "Model/_SystemText.h"
#include "ShellUiTest.h"
#include "platform/base/Clock.h"
#include "platform/scene/Label.h"
#include "platform/scene/ProgressTimer.h"

namespace shelltest {
namespace {

using layer::HeaderLayer;

/// Small enough that no two bar steps of 0.01 s fall into one frame, and exact in binary.
constexpr float kFineFrame = 1.0f / 512;

/// One bar's animation as it was seen frame by frame: every change of the percentage, with the
/// level label's text at that frame.
struct Trace {
    // Entry i here and entry i of labels come from the same frame. The first pair is the state
    // before any frame has run.
    std::vector<int> percents;
    std::vector<std::string> labels;
    float seconds = 0;  // until the last change
};

// Runs for the whole time given instead of stopping at the expected end, so a bar that overshoots
// or starts again is caught as well.
Trace traceBar(platform::ProgressTimer* bar, platform::Label* level, float seconds) {
    Trace trace;
    float last = bar->getPercentage();
    float elapsed = 0;
    // Rounded, not cut off: a float that lands just under 30 must count as 30, not 29.
    trace.percents.push_back(static_cast<int>(std::lround(last)));
    trace.labels.push_back(level->getString());
    while (elapsed < seconds) {
        platform::Director::getInstance().step(kFineFrame);
        elapsed += kFineFrame;
        // Frames without a change add nothing. A bar step of 0.01 s lasts about five frames of
        // 1/512 s, yet gives one entry.
        if (bar->getPercentage() != last) {
            last = bar->getPercentage();
            trace.percents.push_back(static_cast<int>(std::lround(last)));
            trace.labels.push_back(level->getString());
            trace.seconds = elapsed;
        }
    }
    return trace;
}

std::vector<int> run(int from, int to) {
    std::vector<int> v;
    // Both ends are included, so run(25, 75) has 51 entries; a start above the end gives an empty
    // list.
    for (int p = from; p <= to; ++p) v.push_back(p);
    return v;
}

/// The trace cut where the bar drops back: one piece per level it crossed.
std::vector<std::pair<std::vector<int>, std::vector<std::string>>> perLevel(const Trace& t) {
    // Starts with one empty piece, so back() is valid from the first entry on.
    std::vector<std::pair<std::vector<int>, std::vector<std::string>>> pieces(1);
    for (std::size_t i = 0; i < t.percents.size(); ++i) {
        // A fall marks a new level: 99, 100, 0, 1 becomes 99, 100 and 0, 1. Equal neighbours stay
        // in the same piece.
        if (i > 0 && t.percents[i] < t.percents[i - 1]) pieces.emplace_back();
        pieces.back().first.push_back(t.percents[i]);
        pieces.back().second.push_back(t.labels[i]);
    }
    return pieces;
}

std::string levelText(int level) { return model::_SystemText::get("common.header.level.title.adventure", level); }

/// Gives the top level row no span to a next level while it lives.
struct TopLevelWithoutSpan {
    // The change reaches the shared master data, so the destructor puts the row back, also when a
    // failed ASSERT leaves the test early.
    TopLevelWithoutSpan() { masterSql("UPDATE Level SET exp = 0 WHERE level = 60;"); }
    ~TopLevelWithoutSpan() { masterSql("UPDATE Level SET exp = 19200 WHERE level = 60;"); }
};

class HeaderLayerTest : public ShellUiTest {
protected:
    HeaderLayer* addHeader() {
        HeaderLayer* header = HeaderLayer::create();
        EXPECT_NE(header, nullptr);
        if (!header) return nullptr;
        scene_->addChild(header);
        scene_->setHeader(header);
        return header;
    }
};

TEST_F(HeaderLayerTest, ShowsTheRecordWithoutAnimationAtTheTopOfTheWindow) {
    // Level 2 starts at 25 and spans 60, so 40 gives (40 - 25) / 60, or 25 %. Alchemy level 1
    // starts at 0 and spans 14, so 7 gives 50 %.
    setUser(2, 40, 1, 7, 1200000);
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getPosition(), platform::Point(0, 480 - 48));
    EXPECT_FLOAT_EQ(header->getExpProgress()->getPercentage(), 25);
    EXPECT_FLOAT_EQ(header->getAlchemyExpProgress()->getPercentage(), 50);
    EXPECT_EQ(header->getLevelLabel()->getString(), levelText(2));
    EXPECT_EQ(header->getItemLabel()->getString(), model::_SystemText::get("common.header.item.title", "1,200,000"));
    // The header remembers the record it last showed; this is what a later gain is measured
    // against.
    EXPECT_EQ(header->getOldUser().exp, 40);
    // The bars replace their placeholders and the texts are drawn above them.
    EXPECT_GT(header->getPowerText()->getZOrder(), header->getPowerProgress()->getZOrder());
    EXPECT_EQ(header->getPowerProgress()->getParent()->getChildByName("powerBar")->isVisible(), false);
    ASSERT_TRUE(header->isRunning());
    // Checked while the header is running, so the zero means that entering started no animation,
    // not that the header is idle outside a scene.
    EXPECT_EQ(header->getNumberOfRunningActions(), 0u);
}

TEST_F(HeaderLayerTest, BarsKeepTheTintAndSizeOfTheirPlaceholders) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    struct Case {
        const char* placeholder;
        platform::ProgressTimer* bar;
    } cases[] = {{"expBar", header->getExpProgress()},
                 {"alchemyExpBar", header->getAlchemyExpProgress()},
                 {"powerBar", header->getPowerProgress()}};
    std::vector<platform::Color3B> tints;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholder);
        ASSERT_NE(c.bar, nullptr);
        // Looked up through the bar's own parent, so the bar must stand beside the placeholder it
        // replaces.
        platform::Node* placeholder = c.bar->getParent()->getChildByName(c.placeholder);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(c.bar->getSprite()->getColor(), placeholder->getColor());
        EXPECT_EQ(c.bar->getSprite()->getOpacity(), placeholder->getOpacity());
        EXPECT_FLOAT_EQ(c.bar->getScaleX(), placeholder->getScaleX());
        EXPECT_FLOAT_EQ(c.bar->getScaleY(), placeholder->getScaleY());
        tints.push_back(c.bar->getSprite()->getColor());
    }
    // The three bars are told apart by their colour alone.
    EXPECT_FALSE(tints[0] == tints[1]);
    EXPECT_FALSE(tints[1] == tints[2]);
}

TEST_F(HeaderLayerTest, GainWithinOneLevelRunsOnePercentPerHundredthOfASecond) {
    setUser(2, 40, 1, 0);  // 25 % of level 2 (span 60)
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    setUser(2, 70, 1, 0);  // 75 %
    postUpdateHeader();
    Trace t = traceBar(header->getExpProgress(), header->getLevelLabel(), 1.0f);
    // Every whole percent has to appear once and in order; a skipped or repeated step changes the
    // list.
    EXPECT_EQ(t.percents, run(25, 75));
    for (const std::string& label : t.labels) EXPECT_EQ(label, levelText(2));
    // 51 steps of 0.01 s.
    EXPECT_NEAR(t.seconds, 0.51f, 0.011f);
}

TEST_F(HeaderLayerTest, GainAcrossTwoLevelUpsFillsEachLevelInTurn) {
    setUser(2, 40, 1, 0);  // 25 % of level 2
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // 230 lies 40 above level 4's start of 190, and 40 of 160 is 25 %.
    setUser(4, 230, 1, 0);  // 25 % of level 4 (total 190, span 160)
    postUpdateHeader();
    Trace t = traceBar(header->getExpProgress(), header->getLevelLabel(), 3.0f);
    auto pieces = perLevel(t);
    // Two falls, one per level gained, make three pieces: the rest of level 2, the whole of level
    // 3 and the start of level 4.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].first, run(25, 100));
    EXPECT_EQ(pieces[1].first, run(0, 100));
    EXPECT_EQ(pieces[2].first, run(0, 25));
    for (int i = 0; i < 3; ++i) {
        // The label changes as the next level's bar starts; the frame that shows a full bar may
        // already show the next level.
        const auto& labels = pieces[i].second;
        // The last label of a piece is left out for the reason above. Writing j + 1 < size also
        // keeps an empty list from wrapping round, as size - 1 would.
        for (std::size_t j = 0; j + 1 < labels.size(); ++j) EXPECT_EQ(labels[j], levelText(2 + i)) << i << " " << j;
    }
    EXPECT_EQ(header->getLevelLabel()->getString(), levelText(4));
    // One step per value shown, both ends included: 25 to 100 is 76, 0 to 100 is 101 and 0 to 25
    // is 26. That makes 203 steps, or 2.03 s.
    EXPECT_NEAR(t.seconds, (76 + 101 + 26) * 0.01f, 0.03f);
}

TEST_F(HeaderLayerTest, BothExperiencesAnimateAtTheSameTime) {
    setUser(2, 40, 1, 0);
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    setUser(2, 70, 1, 7);  // adventure 25 -> 75 %, alchemy 0 -> 50 % (span 14)
    postUpdateHeader();
    // About 20 steps of 0.01 s, which leaves both bars well short of their targets and so still
    // moving.
    step(12, 1.0f / 60);  // 0.2 s
    const float adventure = header->getExpProgress()->getPercentage();
    const float alchemy = header->getAlchemyExpProgress()->getPercentage();
    EXPECT_GT(adventure, 25);
    EXPECT_LT(adventure, 75);
    EXPECT_GT(alchemy, 0);
    EXPECT_LT(alchemy, 50);
    // Both began together and move at the same pace.
    EXPECT_NEAR(adventure - 25, alchemy, 1.5f);
    // Another second is ample: the longer of the two runs needs about half a second in all.
    step(60, 1.0f / 60);
    EXPECT_FLOAT_EQ(header->getExpProgress()->getPercentage(), 75);
    EXPECT_FLOAT_EQ(header->getAlchemyExpProgress()->getPercentage(), 50);
    EXPECT_EQ(header->getNumberOfRunningActions(), 0u);
}

TEST_F(HeaderLayerTest, AlchemyLevelUpRunsOnTheAlchemyBarAndLabelOnly) {
    setUser(2, 40, 1, 7);  // alchemy 50 % of level 1 (span 14)
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    setUser(2, 40, 2, 23);  // 25 % of alchemy level 2 (total 14, span 36)
    postUpdateHeader();
    Trace t = traceBar(header->getAlchemyExpProgress(), header->getAlchemyLevelLabel(), 2.0f);
    auto pieces = perLevel(t);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].first, run(50, 100));
    EXPECT_EQ(pieces[1].first, run(0, 25));
    const std::string first = model::_SystemText::get("common.header.level.title.alchemy", 1);
    // The last label is skipped as in the two-level test: the frame with the full bar may already
    // name level 2.
    for (std::size_t j = 0; j + 1 < pieces[0].second.size(); ++j) EXPECT_EQ(pieces[0].second[j], first) << j;
    EXPECT_EQ(header->getAlchemyLevelLabel()->getString(), model::_SystemText::get("common.header.level.title.alchemy", 2));
    // The adventure side gained nothing, so its label and bar must stay as they were.
    EXPECT_EQ(header->getLevelLabel()->getString(), levelText(2));
    EXPECT_FLOAT_EQ(header->getExpProgress()->getPercentage(), 25);
}

TEST_F(HeaderLayerTest, SecondGainDuringTheAnimationTakesOverWithoutGoingBack) {
    setUser(2, 40, 1, 0);  // 25 %
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    setUser(2, 55, 1, 0);  // 50 %
    postUpdateHeader();
    step(6, 1.0f / 60);  // about 0.1 s: the bar is on its way to 50
    // Makes sure the first run is still under way; had it ended, the second gain would be an
    // ordinary one and the takeover would go untested.
    ASSERT_LT(header->getExpProgress()->getPercentage(), 50);
    setUser(2, 70, 1, 0);  // 75 %
    postUpdateHeader();
    Trace t = traceBar(header->getExpProgress(), header->getLevelLabel(), 1.0f);
    // Strictly rising from wherever the bar stood: a restart from 25, or a jump to 50 followed by
    // a fall, would break the order.
    for (std::size_t i = 1; i < t.percents.size(); ++i) EXPECT_GT(t.percents[i], t.percents[i - 1]) << i;
    EXPECT_EQ(t.percents.back(), 75);
    // The first run must have been replaced, not left to run beside the second.
    EXPECT_EQ(header->getNumberOfRunningActions(), 0u);
}

TEST_F(HeaderLayerTest, WithoutGainLevelAndBarAreLeftAlone) {
    setUser(2, 40, 1, 0);
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // A text and a percentage the header would not produce from this record, so any rewrite of
    // either shows up.
    header->getLevelLabel()->setString("untouched");
    header->changeExpBar(3);
    // Level and experience are as before; the item count is what differs.
    setUser(2, 40, 1, 0, 1000);
    postUpdateHeader();
    step(30);
    EXPECT_EQ(header->getLevelLabel()->getString(), "untouched");
    EXPECT_FLOAT_EQ(header->getExpProgress()->getPercentage(), 3);
    // What did change is shown.
    EXPECT_EQ(header->getItemLabel()->getString(), model::_SystemText::get("common.header.item.title", "1,000"));
}

TEST_F(HeaderLayerTest, PercentOfALevelStaysWithinTheBar) {
    // The top level row has no span to a next level; a missing row is treated the same way.
    TopLevelWithoutSpan topLevel;
    struct Case {
        const char* what;
        int level;
        int exp;
        float percent;
    } cases[] = {
        {"start of level 1", 1, 0, 0},
        {"a fifth of level 1", 1, 5, 20},
        {"beyond the level's span", 1, 40, 100},
        {"below the level's total", 2, 10, 0},
        {"no such level", 99, 10, 100},
        {"top level at its total", 60, 386450, 100},
        {"top level above its total", 60, 386460, 100},
    };
    // Level 1 spans 25, so 5 is 20 % and 40 is capped at 100. Level 2 starts at 25, so 10 would be
    // negative and is raised to 0. For level 60 the span is 0 here, and at its exact total the
    // plain sum would be 0 / 0.
    for (const Case& c : cases) {
        const float p = HeaderLayer::expPercent(c.level, c.exp);
        // Asked separately so that a division of zero by zero is reported as such and not just as
        // a wrong number.
        EXPECT_FALSE(std::isnan(p)) << c.what;
        EXPECT_FLOAT_EQ(p, c.percent) << c.what;
    }
}

TEST_F(HeaderLayerTest, GainAtTheTopLevelEndsWithAFullBar) {
    // Stays in force until the test ends, so the header sees a top level without a span both when
    // it is added and when the gain arrives.
    TopLevelWithoutSpan topLevel;
    setUser(60, 386450, 1, 0);
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    setUser(60, 386460, 1, 0);
    postUpdateHeader();
    step(10);
    // The bar is full before and after the gain, so the run has no distance to cover and must
    // still come to an end.
    EXPECT_FLOAT_EQ(header->getExpProgress()->getPercentage(), 100);
    EXPECT_EQ(header->getNumberOfRunningActions(), 0u);
}

TEST_F(HeaderLayerTest, PowerBarWithoutMaximumIsEmpty) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    struct Case {
        int power;
        int max;
        float percent;
    } cases[] = {{10, 20, 50}, {20, 20, 100}, {0, 0, 0}, {5, 0, 0}, {3, -1, 0}};
    // A maximum of zero or less gives an empty bar instead of a division, while the text still
    // shows both numbers as they were passed.
    for (const Case& c : cases) {
        header->setPower(c.power, c.max);
        EXPECT_FLOAT_EQ(header->getPowerProgress()->getPercentage(), c.percent) << c.power << "/" << c.max;
        EXPECT_EQ(header->getPowerText()->getString(), model::_SystemText::get("common.header.power.num", c.power, c.max));
    }
}

TEST_F(HeaderLayerTest, CountdownToFullPowerFollowsTheClock) {
    // Level 2 holds 22 power; 125 seconds to full is two points missing.
    setUser(2, 40, 1, 0, 1, kNow + 125);
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // The clock alone changes nothing on screen; the header reads it when a frame runs, hence the
    // step after each advance.
    step();
    platform::Label* time = header->getPowerTimeText();
    EXPECT_TRUE(time->isVisible());
    // 125 seconds shown as 2 minutes and 5 seconds.
    EXPECT_EQ(time->getString(), model::_SystemText::get("common.header.power.time", 2, 5));
    EXPECT_EQ(header->getPowerText()->getString(), model::_SystemText::get("common.header.power.num", 20, 22));

    platform::Clock::advance(5);
    step();
    EXPECT_EQ(time->getString(), model::_SystemText::get("common.header.power.time", 2, 0));
    // The figures fit one point per 120 seconds, with a begun point counted as missing: 125
    // seconds left means two missing, 120 seconds left means one.
    EXPECT_EQ(header->getPowerText()->getString(), model::_SystemText::get("common.header.power.num", 21, 22));

    platform::Clock::advance(119);
    step();
    EXPECT_TRUE(time->isVisible());
    // 5 and 119 seconds have passed, so one of the 125 is left and the text is still shown.
    EXPECT_EQ(time->getString(), model::_SystemText::get("common.header.power.time", 0, 1));

    platform::Clock::advance(1);
    step();
    // At exactly zero the text goes away instead of showing 0 minutes and 0 seconds.
    EXPECT_FALSE(time->isVisible());
    EXPECT_EQ(header->getPowerText()->getString(), model::_SystemText::get("common.header.power.num", 22, 22));
    EXPECT_FLOAT_EQ(header->getPowerProgress()->getPercentage(), 100);
    EXPECT_EQ(header->getShownSeconds(), 0);

    // Now the full time lies in the past; the negative remainder must not bring the text back.
    platform::Clock::advance(60);
    step();
    EXPECT_FALSE(time->isVisible());
}

TEST_F(HeaderLayerTest, MagicItemsAreGroupedByThousands) {
    struct Case {
        long long n;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},         {1000, "1,000"},      {12345, "12,345"},
                 {999999, "999,999"}, {1200000, "1,200,000"}, {-1234, "-1,234"}, {2147483647, "2,147,483,647"}};
    // The minus sign does not count as a digit, so -1234 gives -1,234, and three digits or fewer
    // get no comma.
    for (const Case& c : cases) EXPECT_EQ(HeaderLayer::groupDigits(c.n), c.text) << c.n;

    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    header->setItem(1000);
    EXPECT_EQ(header->getItemLabel()->getString(), model::_SystemText::get("common.header.item.title", "1,000"));
}

TEST_F(HeaderLayerTest, ListensOnlyWhileInTheScene) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(HeaderLayer::kUpdateKey), 1u);
    // Entering the scene has already registered the header. A second call must not add another
    // listener, or one event would be handled twice.
    header->initEvent();
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(HeaderLayer::kUpdateKey), 1u);
    // Without this reference the header could be destroyed on removal, and the checks below read
    // it while it is outside the scene.
    platform::RefPtr<HeaderLayer> keep(header);
    header->removeFromParent();
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(HeaderLayer::kUpdateKey), 0u);
    // Compared after the post below, to show that the detached header kept its old text although
    // the record had changed.
    const std::string items = header->getItemLabel()->getString();
    setUser(1, 0, 1, 0, 4321);
    postUpdateHeader();  // nobody hears it
    EXPECT_EQ(header->getItemLabel()->getString(), items);
    scene_->addChild(header);
    EXPECT_EQ(event::EventManager::sharedManager()->listenerCount(HeaderLayer::kUpdateKey), 1u);
    postUpdateHeader();
    // The item count written while the header was away is shown once it is back in the scene.
    EXPECT_EQ(header->getItemLabel()->getString(), model::_SystemText::get("common.header.item.title", "4,321"));
    header->removeFromParent();
}

}  // namespace
}  // namespace shelltest
