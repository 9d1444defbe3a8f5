/*
 * Checks the walking characters: how a sheet is cut into animations, how one-shots and loops
 * replace each other, and how wandering picks its steps. Randomness is controlled by counting the
 * generator's draws or forcing the next one, so most wandering checks compare the number of draws
 * with the time that has passed. Time moves in frames of a sixtieth of a second, and positions and
 * cells are read between them. The remaining tests cover the tap, the emotion balloon and the
 * state after a character leaves the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Model/SpriteChara.h"
#include "SpriteFixture.h"
#include "UI/EmotionIcon.h"
#include "Util/Random.h"
#include "platform/layout/AnimationManager.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TestHarness.h"

namespace spritetest {
namespace {

using model::SpriteChara;
using platform::Rect;

// Keeps the corner of each cell and drops its size, so the expected lists stay short.
std::vector<std::pair<float, float>> origins(const std::vector<Rect>& cells) {
    std::vector<std::pair<float, float>> out;
    for (const Rect& cell : cells) out.emplace_back(cell.origin.x, cell.origin.y);
    return out;
}

class Characters : public SpriteTest {
protected:
    // Adds the character without running a frame, so a test can set its area and interval before
    // any time passes. The result of init is ignored here; the failing case is tested on its own.
    SpriteChara* place(int charaId, float x = 160, float y = 240) {
        SpriteChara* chara = SpriteChara::create();
        chara->init(charaId);
        chara->setPosition(x, y);
        scene()->addChild(chara);
        return chara;
    }
    // The corner of the texture rectangle tells which cell is on screen: x gives the column and y
    // the row.
    static std::pair<float, float> shownCell(const SpriteChara* chara) {
        const Rect& rect = chara->getSprite()->getTextureRect();
        return {rect.origin.x, rect.origin.y};
    }
};

// A draw is divided by 2^31 in single precision, where values just below 2^31 lie 128 apart.
// 2147483583 rounds down to 2147483520, but 2147483584 is halfway and rounds up to 2^31, which
// gives exactly 1.0. Times 4 that would be index 4, so the index is held at 3.
TEST(RandomDraw, UnitDrawsAreSinglePrecisionAndIndexesStayInRange) {
    struct Case {
        long drawn;
        float unit;
        int index4;
    };
    const std::vector<Case> cases = {
        {0, 0.0f, 0},
        {1, 1.0f / 2147483648.0f, 0},
        {1073741824, 0.5f, 2},
        // Values this close to 2^31 round to 2^31 in single precision.
        {2147483583, 2147483520.0f / 2147483648.0f, 3},
        {2147483584, 1.0f, 3},
        {2147483647, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        Generator::forceNext(c.drawn);
        const float u = util::Random::drawUnit();
        // Compared exactly, because a tolerance would hide the rounding this test is about.
        EXPECT_EQ(u, c.unit);
        EXPECT_EQ(util::Random::indexOf(u, 4), c.index4);
    }
    // A negative unit is raised to index 0, and with one choice the index is 0 as well.
    EXPECT_EQ(util::Random::indexOf(-0.5f, 4), 0);
    EXPECT_EQ(util::Random::indexOf(0.99f, 1), 0);
}

TEST_F(Characters, EveryCharacterDrawsItsWanderIntervalOnce) {
    const Generator::State start = Generator::state();
    SpriteChara* first = place(1);
    SpriteChara* second = place(2);
    SpriteChara* ghost = SpriteChara::create();
    EXPECT_FALSE(ghost->init(3)) << "a character without a sheet";
    // The failed init uses up a draw too; without it, the numbers drawn by later characters would
    // shift.
    EXPECT_EQ(Generator::drawsSince(start), 3) << "one draw per character, the failed one too";
    // The first draw of a fresh process is 0, the second 2116118.
    EXPECT_EQ(first->getMoveInterval(), 2.0f);
    // The interval is 2 s plus the unit draw, here about 2.00099 s, so it lies between 2 and 3 s.
    EXPECT_EQ(second->getMoveInterval(), 2.0f + static_cast<float>(2116118) * (1.0f / 2147483648.0f));
}

TEST_F(Characters, SheetsAreCutIntoWalkAndBattleAnimations) {
    SpriteChara* wide = place(1);
    SpriteChara* narrow = place(2);
    using Cells = std::vector<std::pair<float, float>>;
    // Cells are 32 wide and the order is middle, left, middle, right. The animation id picks the
    // row, so id 3 starts at y = 96.
    EXPECT_EQ(origins(wide->getAnimationCells(0)), (Cells{{32, 0}, {0, 0}, {32, 0}, {64, 0}}));
    EXPECT_EQ(origins(wide->getAnimationCells(3)), (Cells{{32, 96}, {0, 96}, {32, 96}, {64, 96}}));
    // Battle animations start 96 to the right and count their rows from id 4, so id 5 is row 1
    // with its middle cell at (128, 32).
    EXPECT_EQ(origins(wide->getAnimationCells(5)), (Cells{{128, 32}, {96, 32}, {128, 32}, {160, 32}}));
    EXPECT_EQ(origins(wide->getAnimationCells(SpriteChara::kAnimDead)), (Cells{{128, 96}, {96, 96}, {128, 96}, {160, 96}}));
    for (int id = 0; id < 8; ++id) {
        EXPECT_TRUE(wide->hasAnimation(id)) << id;
        // The narrow sheet has no battle half, which leaves ids 0 to 3.
        EXPECT_EQ(narrow->hasAnimation(id), id < 4) << id;
    }
    EXPECT_FALSE(wide->hasAnimation(8));
    // A missing animation leaves the playing one alone.
    narrow->startAnimation(6);
    EXPECT_EQ(narrow->getCurrentAnimation(), 0);
}

TEST_F(Characters, AnimationsStepEveryFifthOfASecondAndARestartChangesNothing) {
    SpriteChara* chara = place(1);
    chara->startAnimation(2);
    using Cell = std::pair<float, float>;
    std::vector<Cell> seen;
    // Samples fall at 0.1, 0.3, 0.5, 0.7 and 0.9 s. Four cells take 0.8 s, so the fifth sample is
    // back at the first cell.
    for (int i = 0; i < 5; ++i) {
        frame(i == 0 ? 6 : 12);  // 0.1 s, then the middle of each following 0.2 s
        seen.push_back(shownCell(chara));
    }
    EXPECT_EQ(seen, (std::vector<Cell>{{32, 64}, {0, 64}, {32, 64}, {64, 64}, {32, 64}}));
    // Asking for the animation already playing keeps its timing: 0.15 s on, the walk is in its
    // second cell, where a restarted one would still show its first.
    chara->startAnimation(2);
    // 0.9 s plus nine frames is 1.05 s, inside the second cell's span from 1.0 to 1.2 s.
    frame(9);
    EXPECT_EQ(shownCell(chara), (Cell{0, 64}));
}

TEST_F(Characters, AOneShotPlaysThenReturnsToWhatPlayedBefore) {
    SpriteChara* chara = place(1);
    chara->startAnimation(1);
    // The arguments after the id ask for a one-shot, a cell time and a number of rounds. A cell
    // time of 0 means the usual 0.2 s: 2 rounds of 4 cells last 1.6 s.
    chara->startAnimation(SpriteChara::kAnimBattle, true, 0, 2);
    EXPECT_EQ(chara->getCurrentAnimation(), SpriteChara::kAnimBattle);
    frame(60);  // 1 s of the 1.6 s: two rounds of four cells
    EXPECT_EQ(chara->getCurrentAnimation(), SpriteChara::kAnimBattle);
    EXPECT_EQ(shownCell(chara).second, 96.0f);
    // A second one-shot on top still comes back to the walk that played before both.
    chara->startAnimation(SpriteChara::kAnimDead, true, 0.1f, 1);
    // One round at 0.1 s a cell lasts 0.4 s, so it is over after these 0.5 s.
    frame(30);
    EXPECT_EQ(chara->getCurrentAnimation(), 1);
    EXPECT_EQ(shownCell(chara).second, 32.0f);
    // Shows a single cell, the one at index 3 of animation 0, and stops playing; the current
    // animation is then -1.
    chara->changeAnimation(0, 3);
    EXPECT_EQ(shownCell(chara), (std::pair<float, float>{64, 0}));
    EXPECT_EQ(chara->getCurrentAnimation(), -1);
}

TEST_F(Characters, AOneShotHoldsTheWandering) {
    SpriteChara* chara = place(1);
    chara->setMoveArea(2, 2, 2, 2);
    // At this interval the 3.5 s checked first would hold several tries, so zero draws really
    // means that wandering waits.
    chara->setMoveInterval(0.5f);
    chara->startAnimation(4, true, 0.5f, 2);  // 4 s
    const Generator::State start = Generator::state();
    frame(210);
    EXPECT_EQ(Generator::drawsSince(start), 0) << "no step is tried during the one-shot";
    // This brings the total to 4.5 s, half a second past the end of the one-shot.
    frame(60);
    EXPECT_GT(Generator::drawsSince(start), 0) << "wandering goes on afterwards";

    // A looping animation that replaces a one-shot lets the character walk on as well.
    chara->startAnimation(4, true, 0.5f, 2);
    chara->startAnimation(0);
    const Generator::State replaced = Generator::state();
    frame(60);
    EXPECT_GT(Generator::drawsSince(replaced), 0);
}

TEST_F(Characters, WithoutARangeACharacterNeverMovesNorDraws) {
    SpriteChara* chara = place(1);
    chara->setMoveArea(0, 0, 0, 0);
    EXPECT_FALSE(chara->getCanMove());
    // Taken after the character is made, so its own interval draw is not counted.
    const Generator::State start = Generator::state();
    frame(600);
    EXPECT_EQ(Generator::drawsSince(start), 0);
    EXPECT_EQ(chara->getPosition(), platform::Point(160, 240));
}

TEST_F(Characters, ARangeToTheRightOnlyIsTriedAtEveryInterval) {
    SpriteChara* chara = place(1);
    // The ranges are cells to the left, right, down and up; one cell to the right allows x from
    // 160 to 192.
    chara->setMoveArea(0, 1, 0, 0);
    chara->setMoveInterval(2.5f);
    const Generator::State start = Generator::state();
    std::set<float> xs;
    for (int i = 0; i < 606; ++i) {  // 10.1 s
        frame();
        EXPECT_GE(chara->getPositionX(), 160.0f);
        EXPECT_LE(chara->getPositionX(), 192.0f);
        EXPECT_EQ(chara->getPositionY(), 240.0f);
    }
    // Each try costs one draw, even when the direction drawn is closed and the character stays
    // where it is.
    EXPECT_EQ(Generator::drawsSince(start), 4) << "a step is tried at 2.5, 5, 7.5 and 10 s";
}

// A long wander stays inside its rectangle, edges included, and really walks around in it.
TEST_F(Characters, ALongWanderNeverLeavesItsRectangle) {
    SpriteChara* chara = place(1, 100, 300);
    chara->setMoveArea(1, 2, 2, 1);
    const Rect area = chara->getMoveArea();
    // One cell left and two down from (100, 300) give the corner (68, 236); three cells each way
    // make 96 by 96.
    EXPECT_EQ(area, Rect(68, 236, 96, 96));
    const Generator::State start = Generator::state();
    std::set<std::pair<float, float>> restingCells;
    for (int i = 0; i < 30000; ++i) {  // about eight minutes of play
        frame();
        const platform::Point p = chara->getPosition();
        ASSERT_TRUE(area.containsPoint(p)) << "frame " << i << " at " << p.x << ", " << p.y;
        // A step between cells is a running action, so positions are collected only while the
        // character stands still.
        if (chara->getNumberOfRunningActions() == 0) restingCells.insert({p.x, p.y});
    }
    // 30000 frames are 500 s, and even the longest interval of 3 s leaves about 166 tries.
    EXPECT_GT(Generator::drawsSince(start), 150);
    // With both edges included the rectangle has 4 * 4 = 16 resting places, and half of them must
    // have been visited.
    EXPECT_GE(restingCells.size(), 8u) << "the character hardly moved";
    for (const auto& [x, y] : restingCells) {
        // Resting places lie whole cells from the corner, so a step that stopped halfway would
        // leave a remainder.
        EXPECT_EQ(std::fmod(x - 68, 32.0f), 0.0f);
        EXPECT_EQ(std::fmod(y - 236, 32.0f), 0.0f);
    }
}

// The largest draws give u = 1.0, which would pick a fifth direction; it counts as the last one (up).
TEST_F(Characters, TheLargestDrawsStillPickOneOfTheFourDirections) {
    SpriteChara* chara = place(1);
    chara->setMoveArea(1, 1, 1, 2);
    chara->setMoveInterval(2.0f);
    for (int i = 0; i < 3000; ++i) {
        // Forced again before each frame, because it is not known in which frame the next try
        // makes its draw.
        Generator::forceNext(2147483647);
        frame();
        ASSERT_TRUE(chara->getMoveArea().containsPoint(chara->getPosition())) << "frame " << i;
        EXPECT_EQ(chara->getPositionX(), 160.0f);
    }
    EXPECT_EQ(chara->getPosition(), platform::Point(160, 304)) << "two cells up, then the top edge";
    // Animation 3 is the walk upwards; it is still the current one after the later tries at the
    // top edge.
    EXPECT_EQ(chara->getCurrentAnimation(), 3);
}

TEST_F(Characters, ATapPlaysTheSelectSoundThenReportsTheCharacter) {
    auto recorder = Recorder::listen({"se_start", SpriteChara::kTapEvent});
    SpriteChara* chara = place(1);
    frame();
    ASSERT_NE(chara->getButton(), nullptr);
    EXPECT_EQ(chara->getButton()->getContentSize(), platform::Size(40, 40));
    platform::TestHarness::tap(chara->getButton());
    EXPECT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", SpriteChara::kTapEvent}));
    EXPECT_EQ(recorder->heard.back().object, chara);
    chara->setEnabled(false);
    platform::TestHarness::tap(chara->getButton());
    // The count stays at the two events of the first tap, so a disabled character does not play
    // the sound either.
    EXPECT_EQ(recorder->heard.size(), 2u) << "a disabled character takes no tap";
}

TEST_F(Characters, TheEmotionBalloonFloatsOverTheHead) {
    SpriteChara* chara = place(1);
    chara->setupEmotion(2, true);
    myui::EmotionIcon* emotion = chara->getEmotion();
    ASSERT_NE(emotion, nullptr);
    EXPECT_EQ(emotion->getParent(), chara);
    // Half the 40-point button width across and 40 up, which centres the balloon at the top.
    EXPECT_EQ(emotion->getPosition(), platform::Point(20, 40));
    EXPECT_FLOAT_EQ(emotion->getScale(), 0.8f);
    frame();
    // The animation manager belongs to the loaded layout, which is the icon's first child, not to
    // the icon itself.
    auto* manager = platform::layout::AnimationManager::forNode(emotion->getChildren().front().get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getRunningSequenceName(), "loop");
}

TEST_F(Characters, LeavingTheScreenLetsGoOfTheSheet) {
    SpriteChara* chara = place(1);
    // Leaving the scene drops the scene's reference; this one keeps the character alive for the
    // checks that follow.
    platform::RefPtr<SpriteChara> keep(chara);
    frame();
    chara->removeFromParent();
    EXPECT_EQ(chara->getSprite(), nullptr);
    EXPECT_FALSE(chara->hasAnimation(0));
    // With the sheet gone, both calls must return without touching a sprite or a cell; getting
    // through them is the check.
    chara->startAnimation(1);
    chara->changeAnimation(1, 0);
}

}  // namespace
}  // namespace spritetest
