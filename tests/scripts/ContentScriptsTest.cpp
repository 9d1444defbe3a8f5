#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/SelectIndexObject.h"
#include "Model/_UserTutorial.h"
#include "RunnerFixture.h"
#include "TestDatabases.h"
#include "TestPaths.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/scene/ControlButton.h"

namespace scripttest {

namespace {

using util::ScriptRunner;

std::string contentScript(const std::string& key) {
    std::ifstream in(testsupport::sourceDir() / "content" / "scripts" / (key + ".lua"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A hook as the alchemy screen posts it; `kNone` for one without payload.
constexpr int kNone = 1000;

void hook(int value) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(
        ScriptRunner::kCallEvent, value == kNone ? nullptr : platform::Integer::create(value)));
}

void messagesEnd() { event::EventManager::sharedManager()->sendEvent(event::Event::make(ScriptRunner::kMessageBoxEnd)); }

TEST_F(RunnerTest, FirstAlchemyScriptFollowsTheScreensHooksToTheShop) {
    auto recorder = Recorder::listen({ScriptRunner::kFinishEvent, "GlobalMenuLayer::sceneChange()"});
    ASSERT_TRUE(ScriptRunner::shared()->runText("alchemy_tutorial_two_2", contentScript("alchemy_tutorial_two_2")))
        << ScriptRunner::shared()->getLastError();
    // Closing a message box before the alchemy is done does not end the tutorial.
    messagesEnd();
    for (int step : {kNone, -2, 4, -1, -2, 5, 4, -2, 6, -3}) hook(step);
    messagesEnd();
    EXPECT_TRUE(ScriptRunner::shared()->isRunning());
    EXPECT_EQ(log.shown, (std::vector<std::string>{
                             "tutorial.alchemy_two_2", "tutorial.alchemy_two_window", "tutorial.alchemy_two_pick",
                             "tutorial.alchemy_two_filled", "tutorial.alchemy_two_short", "tutorial.alchemy_two_pick",
                             "tutorial.alchemy_two_filled", "tutorial.alchemy_two_pick", "tutorial.alchemy_two_filled",
                             "tutorial.alchemy_two_started"}));

    hook(7);
    EXPECT_EQ(log.shown.back(), "tutorial.alchemy_two_done");
    messagesEnd();
    EXPECT_FALSE(ScriptRunner::shared()->isRunning());
    testsupport::runFrames(1);
    ASSERT_EQ(recorder->keys(),
              (std::vector<std::string>{"GlobalMenuLayer::sceneChange()", ScriptRunner::kFinishEvent}));
    auto* index = platform::dyncast<layer::SelectIndexObject>(recorder->heard[0].object.get());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->getIndex(), layer::IndexMyShop);
}

TEST_F(RunnerTest, BattleTutorialFollowsTheCommandWindowThenClearsItsStep) {
    auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
    ASSERT_TRUE(ScriptRunner::shared()->runText("battle_tutorial", contentScript("battle_tutorial")))
        << ScriptRunner::shared()->getLastError();
    // Closing the first message, or a window closed before one was opened, ends nothing.
    messagesEnd();
    hook(2);
    messagesEnd();
    EXPECT_TRUE(ScriptRunner::shared()->isRunning());
    hook(3);
    hook(2);  // a second member's window: the lesson is over
    EXPECT_EQ(log.shown, (std::vector<std::string>{"tutorial.battle", "tutorial.battle_command",
                                                   "tutorial.battle_fight"}));
    EXPECT_FALSE(model::_UserTutorial::isClear(17));
    messagesEnd();
    EXPECT_FALSE(ScriptRunner::shared()->isRunning());
    EXPECT_TRUE(model::_UserTutorial::isClear(17));
    testsupport::runFrames(1);
    EXPECT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
}

TEST_F(RunnerTest, DialogueOnlyScriptsFinishWhenTheirMessagesEnd) {
    const std::pair<const char*, const char*> cases[] = {{"alchemy_tutorial_one", "tutorial.alchemy_one"},
                                                         {"alchemy_tutorial_one_2", "tutorial.alchemy_one_2"},
                                                         {"alchemy_tutorial_two", "tutorial.alchemy_two"},
                                                         {"mission_greta_after", "mission.107.script"}};
    for (const auto& [key, messages] : cases) {
        SCOPED_TRACE(key);
        auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
        log.shown.clear();
        ASSERT_TRUE(ScriptRunner::shared()->runText(key, contentScript(key)));
        EXPECT_EQ(log.shown, std::vector<std::string>{messages});
        const int hidden = log.hidden;
        messagesEnd();
        EXPECT_EQ(log.hidden, hidden + 1) << "the read message is taken away";
        testsupport::runFrames(1);
        ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
        EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[0].object.get())->str(), key);
    }
}


/// One step of a tutorial: a hook value (or `kNone`, or `kEnd` for the end of the shown
/// messages) and the message group it must show next (null: none).
constexpr int kEnd = 2000;
struct Step {
    int input;
    const char* shows;
};

struct Walk {
    const char* key;
    const char* first;
    std::vector<Step> steps;
    std::vector<int> cleared;  // tutorial steps the script itself clears
    int sceneChange;           // the index it moves the player on to, 0 for none; -1 runs on,
                               // -2 finishes and starts the next lesson
};

// Each walk follows the hooks its screen posts, in the order a player meets them, including the
// stray ones (another message box ending, a hook of another step) a script must not act on.
const Walk kWalks[] = {
    {"city_tutorial_one", "tutorial.city", {{kEnd, "tutorial.city_shop_point"}, {kEnd, nullptr}}, {}, 0},
    {"city_tutorial_mission_one",
     "tutorial.city_mission",
     {{kEnd, nullptr},
      {2, "tutorial.mission_offer"},
      {3, "tutorial.mission_accepted"},
      {kEnd, nullptr},
      {4, "tutorial.mission_deliver"},
      {5, "tutorial.mission_enough"},
      {6, nullptr},
      {7, "tutorial.mission_done"},
      {kEnd, nullptr}},
     {15},
     layer::IndexAlchemy},
    // Reading the first line does not end the board's lesson (the board clears step 10 on its
    // finish): the goal's reward list closing does.
    {"adventure_map_tutorial_one",
     "tutorial.adventure_map",
     {{kEnd, nullptr},
      {2, "tutorial.adventure_map_find"},
      {kEnd, nullptr},
      {kNone, nullptr},
      {3, "tutorial.adventure_map_goal"},
      {kEnd, nullptr}},
     {},
     layer::IndexAlchemy},
    {"adventure_tutorial_one", "tutorial.adventure", {{kEnd, nullptr}, {2, nullptr}, {kNone, nullptr}}, {}, 0},
    {"adventure_prepare_tutorial_one",
     "tutorial.adventure_prepare",
     {{kEnd, nullptr},
      {2, "tutorial.adventure_companion"},
      {3, "tutorial.adventure_finish"},
      {3, nullptr},
      {4, "tutorial.adventure_confirm"},
      {5, nullptr}},
     {},
     0},
    {"myshop_tutorial_item_set_2",
     "tutorial.myshop_item_set_2",
     {{3, "tutorial.myshop_item_set_tab"}, {4, "tutorial.myshop_item_set_done"}, {4, nullptr}},
     {},
     -1},  // runs on until the shop, closing the window, starts the next lesson
    {"myshop_tutorial_add_stock", "tutorial.myshop_add_stock", {{kEnd, nullptr}, {kNone, nullptr}}, {}, 0},
    // Reading the line does not end the first stocking's lesson: only stock on the shelf does.
    {"myshop_tutorial_add_stock_one",
     "tutorial.myshop_add_stock_one",
     {{kEnd, nullptr},
      {kNone, "tutorial.myshop_add_stock_tab"},
      {3, "tutorial.myshop_add_stock_pick"},
      {-1, "tutorial.myshop_add_stock_retry"},
      {kEnd, nullptr},
      {3, "tutorial.myshop_add_stock_pick"},
      {4, "tutorial.myshop_add_stock_first_done"},
      {kNone, nullptr},
      {kEnd, nullptr}},
     {},
     layer::IndexAlchemy},
    {"myshop_tutorial_add_stock_two",
     "tutorial.myshop_add_stock_two",
     {{1, "tutorial.myshop_add_stock_tab"},
      {3, "tutorial.myshop_add_stock_pick"},
      {-1, "tutorial.myshop_add_stock_retry"},
      {kEnd, nullptr},
      {2, "tutorial.myshop_add_stock_tab"},
      {3, "tutorial.myshop_add_stock_pick"},
      {4, "tutorial.myshop_add_stock_done"},
      {kEnd, "tutorial.myshop_call"}},
     {},
     -2},  // finishes and starts the customer-call lesson at once
    {"myshop_tutorial_call",
     "tutorial.myshop_call",
     {{kNone, nullptr},
      {2, "tutorial.myshop_call_dialog"},
      {5, "tutorial.myshop_call_later"},
      {2, "tutorial.myshop_call_dialog"},
      {3, "tutorial.myshop_call_report"},
      {4, nullptr}},
     {},
     layer::IndexCity},
};

TEST_F(RunnerTest, TutorialScriptsFollowTheirScreensHooksToTheEnd) {
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.key);
        auto recorder = Recorder::listen({ScriptRunner::kFinishEvent, "GlobalMenuLayer::sceneChange()"});
        log.shown.clear();
        const int hiddenBefore = log.hidden;
        ASSERT_TRUE(ScriptRunner::shared()->run(walk.key)) << ScriptRunner::shared()->getLastError();
        ASSERT_EQ(log.shown, std::vector<std::string>{walk.first});
        for (const Step& step : walk.steps) {
            SCOPED_TRACE(step.input);
            ASSERT_TRUE(ScriptRunner::shared()->isRunning()) << "finished too early";
            const std::size_t before = log.shown.size();
            if (step.input == kEnd) {
                messagesEnd();
            } else {
                hook(step.input);
            }
            if (step.shows) {
                ASSERT_EQ(log.shown.size(), before + 1);
                EXPECT_EQ(log.shown.back(), step.shows);
            } else {
                EXPECT_EQ(log.shown.size(), before);
            }
        }
        testsupport::runFrames(1);
        if (walk.sceneChange == -2) {
            // Finished, with the next lesson already running in its place.
            ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
            EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[0].object.get())->str(), walk.key);
            EXPECT_TRUE(ScriptRunner::shared()->isRunning());
            event::EventManager::sharedManager()->removeListener(ScriptRunner::shared());
            continue;
        }
        if (walk.sceneChange < 0) {
            EXPECT_TRUE(ScriptRunner::shared()->isRunning());
            EXPECT_EQ(recorder->count(ScriptRunner::kFinishEvent), 0);
            event::EventManager::sharedManager()->removeListener(ScriptRunner::shared());
            continue;
        }
        EXPECT_FALSE(ScriptRunner::shared()->isRunning());
        ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
        // A finished tutorial leaves no message box behind to cover the screen.
        EXPECT_GT(log.hidden, hiddenBefore);
        for (int n : walk.cleared) EXPECT_TRUE(model::_UserTutorial::isClear(n)) << n;
        ASSERT_EQ(recorder->count("GlobalMenuLayer::sceneChange()"), walk.sceneChange ? 1 : 0);
        if (walk.sceneChange) {
            auto* index = platform::dyncast<layer::SelectIndexObject>(recorder->heard[0].object.get());
            ASSERT_NE(index, nullptr);
            EXPECT_EQ(index->getIndex(), walk.sceneChange);
        }
    }
}

// The first battle comes half-way through the board's lesson. The board clears step 10 on any
// script's finish, so the battle's lesson must hand back to the board's rather than finish, or
// the goal's hook would never come; a battle outside that lesson just finishes.
TEST_F(RunnerTest, TheFirstBattleHandsTheBoardBackToItsLessonWhichEndsAtTheGoal) {
    auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
    ASSERT_TRUE(ScriptRunner::shared()->run("adventure_map_tutorial_one"));
    hook(2);
    ASSERT_TRUE(ScriptRunner::shared()->run("battle_tutorial"));
    hook(2);
    hook(3);
    log.shown.clear();
    messagesEnd();
    testsupport::runFrames(1);
    EXPECT_TRUE(model::_UserTutorial::isClear(17));
    EXPECT_EQ(recorder->count(ScriptRunner::kFinishEvent), 0) << "a finish here would clear step 10";
    EXPECT_EQ(platform::lua::LuaEngine::shared()->getGlobalString("script_id"), "adventure_map_tutorial_one");
    EXPECT_TRUE(log.shown.empty()) << "the board's first line is not said twice";
    hook(3);
    EXPECT_EQ(log.shown, std::vector<std::string>{"tutorial.adventure_map_goal"});
    messagesEnd();
    testsupport::runFrames(1);
    ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
    EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[0].object.get())->str(), "adventure_map_tutorial_one");

    // Another board's first battle (the board's lesson long over) finishes as usual.
    ASSERT_TRUE(ScriptRunner::shared()->run("battle_tutorial"));
    hook(2);
    hook(3);
    messagesEnd();
    testsupport::runFrames(1);
    ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 2);
    EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[1].object.get())->str(), "battle_tutorial");
}

void bindButton(const char* name, platform::ControlButton* button) {
    lua_State* L = platform::lua::LuaEngine::shared()->getState();
    platform::lua::LuaTypeRegistry::pushObject(L, button);
    platform::lua::LuaEngine::setGlobalRaw(L, name);
}

TEST_F(RunnerTest, TheShopIntroLeadsToTheDisplayLessonWhichLocksAllButItsButton) {
    const char* names[] = {"addStockButton", "sellInfoButton", "levelupButton", "setupShopButton", "callButton",
                           "setupItemButton"};
    // The screen's buttons, bound the way a screen binds them: into the active script state.
    ASSERT_TRUE(ScriptRunner::shared()->runText("warm_up", "function main() end"));
    std::vector<platform::RefPtr<platform::ControlButton>> buttons;
    for (const char* name : names) {
        buttons.emplace_back(platform::ControlButton::create());
        bindButton(name, buttons.back().get());
    }
    auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
    ASSERT_TRUE(ScriptRunner::shared()->run("myshop_tutorial"));
    messagesEnd();
    // The intro's finish (the shop clears step 2 on it) and the next lesson at once.
    EXPECT_EQ(log.shown, (std::vector<std::string>{"tutorial.myshop", "tutorial.myshop_item_set"}));
    EXPECT_EQ(platform::lua::LuaEngine::shared()->getGlobalString("script_id"), "myshop_tutorial_item_set");
    testsupport::runFrames(1);
    ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
    EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[0].object.get())->str(), "myshop_tutorial");
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) EXPECT_FALSE(buttons[i]->isEnabled()) << names[i];
    EXPECT_TRUE(buttons.back()->isEnabled());

    // The set-item window opened: its lesson gives the other buttons back.
    ASSERT_TRUE(ScriptRunner::shared()->run("myshop_tutorial_item_set_2"));
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_TRUE(buttons[i]->isEnabled()) << names[i];
    for (const char* name : names) bindButton(name, nullptr);
}

}  // namespace

}  // namespace scripttest
