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
                                                         {"alchemy_tutorial_two", "tutorial.alchemy_two"}};
    for (const auto& [key, messages] : cases) {
        SCOPED_TRACE(key);
        auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
        log.shown.clear();
        ASSERT_TRUE(ScriptRunner::shared()->runText(key, contentScript(key)));
        EXPECT_EQ(log.shown, std::vector<std::string>{messages});
        messagesEnd();
        testsupport::runFrames(1);
        ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
        EXPECT_EQ(platform::dyncast<platform::String>(recorder->heard[0].object.get())->str(), key);
    }
}

}  // namespace

}  // namespace scripttest
