/*
 * Tests the life of a script from start to finish: the globals it sees, the callbacks it gets from
 * the bus, the message boxes, modal layer and scene changes it asks for, and how it fails or hands
 * over to another script. Most tests start a script by name from the fixture's master table, post
 * bus events to trigger its callbacks, and then read Lua globals, the presenter log or a Recorder.
 * Scripts run one after another within a test share one Lua state, so globals and callbacks can
 * carry over and some tests clear them by hand. The finish event is delayed by a frame, so tests
 * that wait for it must run frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/SelectIndexObject.h"
#include "platform/scene/ControlButton.h"
#include "Mapping/Database.h"
#include "Model/GlobalEntity.h"
#include "Model/_UserTutorial.h"
#include "RunnerFixture.h"
#include "TestDatabases.h"
#include "UI/ModalLayer.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"

namespace scripttest {

namespace {

using util::ScriptRunner;

lua_State* state() { return platform::lua::LuaEngine::shared()->getState(); }

std::string globalText(const char* name) { return platform::lua::LuaEngine::shared()->getGlobalString(name); }

// Follows Lua's own idea of truth: an unset global or nil is false, and everything else except
// false is true, even 0. The value is popped again because other tests expect an empty stack.
bool globalTrue(const char* name) {
    lua_getglobal(state(), name);
    const bool value = lua_toboolean(state(), -1) != 0;
    lua_pop(state(), 1);
    return value;
}

// An unset global reads as 0, the same as one that holds zero, so a check for 0 also passes when
// the script never touched the counter.
double globalNumber(const char* name) {
    lua_getglobal(state(), name);
    const double value = lua_tonumber(state(), -1);
    lua_pop(state(), 1);
    return value;
}

void post(const char* key, platform::Ref* object = nullptr) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

TEST_F(RunnerTest, ScriptsSeeTheirGlobalsAndTheScreensValues) {
    ASSERT_TRUE(ScriptRunner::shared()->run("globals")) << ScriptRunner::shared()->getLastError();
    EXPECT_EQ(globalText("seen"), "globals|se_start|bgm_start|bgm_stop");
    EXPECT_EQ(globalText("indexes"), "123456789");
    // The screen is a TestScreen, a type made for these tests, and scripts see it under the name
    // of its base class.
    EXPECT_EQ(globalText("sceneKind"), "scene.BaseScene");
    EXPECT_EQ(globalNumber("markerTag"), 42);
    // The screen's own values are bound once for one run; a second binding would make this 2.
    EXPECT_EQ(screen()->bindings, 1);
}

TEST_F(RunnerTest, CallbacksHearTheBusWhileTheScriptRuns) {
    // No frames are run here, so the callbacks have to happen while the events are being sent. The
    // text at the end holds their order as well as their arguments.
    ASSERT_TRUE(ScriptRunner::shared()->run("callbacks"));
    post(ScriptRunner::kMessageBoxNext);
    post(ScriptRunner::kMessageBoxEvent, platform::Integer::create(3));
    post(ScriptRunner::kMessageBoxEnd);
    // The same callback gets a number, nothing and then an object. Lua sees these as -2, nil and a
    // Node.
    post(ScriptRunner::kCallEvent, platform::Integer::create(-2));
    post(ScriptRunner::kCallEvent);
    post(ScriptRunner::kCallEvent, screen()->marker.get());
    EXPECT_EQ(globalText("calls"), "main;next;event3;finish;call:-2;call:nil;call:Node;");
}

TEST_F(RunnerTest, MessageFunctionsReachThePresenterWithTheRunnersSettings) {
    ScriptRunner* runner = ScriptRunner::shared();
    ASSERT_TRUE(runner->run("messages"));
    // This must hold before the settings are read, since front() on an empty list is undefined.
    ASSERT_EQ(log.shown, std::vector<std::string>{"tutorial.test"});
    const auto& s = log.settings.front();
    EXPECT_EQ(s.color, platform::Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(s.opacity, 55.5f);
    EXPECT_TRUE(s.modal);
    EXPECT_EQ(s.position.x, 12);
    EXPECT_EQ(s.position.y, 34);
    EXPECT_EQ(log.zOrders, std::vector<int>{991});
    EXPECT_EQ(log.waits, std::vector<bool>{true});
    EXPECT_EQ(log.hidden, 1);

    // The recorder starts listening only now, before the event that ends the script, so its counts
    // cover the finish alone.
    auto recorder = Recorder::listen({ScriptRunner::kFinishEvent});
    post(ScriptRunner::kMessageBoxEnd);
    // Finishing restores the defaults at once; the finish event comes one frame later.
    EXPECT_FALSE(runner->isRunning());
    EXPECT_FALSE(runner->getMsgBoxModal());
    EXPECT_FLOAT_EQ(runner->getMsgBoxOpacity(), 100.0f);
    EXPECT_EQ(runner->getMsgBoxColor(), platform::Color3B(0, 0, 0));
    EXPECT_EQ(recorder->count(ScriptRunner::kFinishEvent), 0);
    testsupport::runFrames(1);
    ASSERT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
    // The finish event carries the id of the script that ended, wrapped in a String object, so a
    // listener can tell which script it was.
    auto* id = platform::dyncast<platform::String>(recorder->heard.front().object.get());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->str(), "messages");
    // No longer registered: a second end is not heard.
    post(ScriptRunner::kMessageBoxEnd);
    testsupport::runFrames(1);
    EXPECT_EQ(recorder->count(ScriptRunner::kFinishEvent), 1);
}

// Boxes a script did not place stand at (0, 0), over the ad strip: windows fill the content area
// down to its bottom edge at 320x480, and a box at the message origin would cover their buttons.
// A position the last script set is forgotten when it finishes.
TEST_F(RunnerTest, MessagesAScriptDidNotPlaceStandOverTheAdStrip) {
    ScriptRunner* runner = ScriptRunner::shared();
    ASSERT_TRUE(runner->run("messages"));
    // The first script is finished before the next one starts, because finishing is what drops its
    // position. Without this step the second box could still stand at (12, 34).
    post(ScriptRunner::kMessageBoxEnd);
    ASSERT_TRUE(runner->run("plain_message"));
    ASSERT_EQ(log.settings.size(), 2u);
    EXPECT_EQ(log.settings.front().position, platform::Point(12, 34));
    EXPECT_EQ(log.settings.back().position, platform::Point(0, 0));
    post(ScriptRunner::kMessageBoxEnd);
}

TEST_F(RunnerTest, MakeModalKeepsOneLayerUntilTheScriptFinishes) {
    ScriptRunner* runner = ScriptRunner::shared();
    ASSERT_TRUE(runner->run("modal")) << runner->getLastError();
    EXPECT_TRUE(globalTrue("same"));
    // The test keeps a reference of its own, so that the layer can still be asked for its parent
    // after the runner has let go of it.
    platform::RefPtr<myui::ModalLayer> layer(runner->getModalLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), screen());
    const auto childrenAfterBack = layer->getChildrenCount();
    EXPECT_GT(childrenAfterBack, 0u);  // the back layer's dimmer
    // This callback ends the script. The runner must then forget the layer and also take it off
    // the screen, and the two checks that follow cover one each.
    post(ScriptRunner::kCallEvent);
    EXPECT_EQ(runner->getModalLayer(), nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(RunnerTest, SendEventPostsAtOnceAndDumpsTheStack) {
    auto recorder = Recorder::listen({"se_start", "with_object", "with_text"});
    // Output is captured only around the run, so the text holds what the script printed by dumping
    // the stack and nothing from the checks.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ScriptRunner::shared()->run("events"));
    const std::string out = testing::internal::GetCapturedStdout();
    // No frame has passed since the run, so finding all three keys here shows that sendEvent does
    // not wait for one. The order must be that of the calls.
    ASSERT_EQ(recorder->keys(), (std::vector<std::string>{"se_start", "with_object", "with_text"}));
    EXPECT_EQ(recorder->heard[0].object.get(), nullptr);
    EXPECT_EQ(recorder->heard[1].object.get(), screen()->marker.get());
    // The third event is sent with a text, which does not arrive as an object.
    EXPECT_EQ(recorder->heard[2].object.get(), nullptr);
    const std::string dashes(29, '-');
    // A row gives the index from the bottom, then the index from the top, then the type. One
    // string alone is 001(-001). With a string and an object the top comes first, so the object is
    // 002(-001) and the string is 001(-002).
    EXPECT_NE(out.find(dashes + "\n\n001(-001): STRING se_start\n" + dashes + "\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("002(-001): USERDATA\n001(-002): STRING with_object\n"), std::string::npos) << out;
}

TEST_F(RunnerTest, BrokenScriptsAreLoggedAndTheGameGoesOn) {
    // Here started is the expected result of run, and error is a part of the message that must be
    // found in the last error.
    struct Case {
        const char* name;
        bool started;
        const char* error;
    };
    // The first two cases fail before main can run, so run returns false. The other three fail
    // inside a script that has started, so run returns true and the fault shows only in the last
    // error.
    const Case cases[] = {
        {"no_such_script", false, "no script \"no_such_script\""},
        {"syntax_error", false, "syntax_error:2:"},
        {"errors_in_main", true, "errors_in_main:1: attempt to index local 't'"},
        {"endless_main", true, "ran too long"},
        {"missing_function", true, "attempt to call global 'notAFunction'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRunner* runner = ScriptRunner::shared();
        // The runner may still be registered from the case before. Left on the bus, it would hear
        // the event below even when this case's script never started.
        event::EventManager::sharedManager()->removeListener(runner);
        // The state is shared by every script: the previous case's callback is dropped first.
        lua_pushnil(state());
        lua_setglobal(state(), "onCall");
        EXPECT_EQ(runner->run(c.name), c.started);
        EXPECT_NE(runner->getLastError().find(c.error), std::string::npos) << runner->getLastError();
        // A script that started still hears its hooks; one that did not is not registered.
        post(ScriptRunner::kCallEvent);
        // The callback sets reached, so it shows whether the script was hooked up. For
        // errors_in_main it is true although main failed, for syntax_error it is false, and
        // missing_function is the one case that starts without setting it.
        EXPECT_EQ(globalTrue("reached"), c.started && std::string(c.name) != "missing_function");
        lua_pushnil(state());
        // Cleared so that a true from this case cannot be taken for a result of the next one.
        lua_setglobal(state(), "reached");
    }
    // The state is still usable for the next script.
    EXPECT_TRUE(ScriptRunner::shared()->run("globals"));
    EXPECT_EQ(globalText("seen").substr(0, 7), "globals");
}

TEST_F(RunnerTest, CallbackErrorsAreIgnored) {
    ASSERT_TRUE(ScriptRunner::shared()->run("bad_callback"));
    post(ScriptRunner::kCallEvent);
    // The second event shows that the first error did not unhook the callback or stop the script.
    // An empty stack afterwards means that neither failure left its error message behind.
    post(ScriptRunner::kCallEvent);
    EXPECT_EQ(lua_gettop(state()), 0);
    EXPECT_TRUE(ScriptRunner::shared()->isRunning());
}

TEST_F(RunnerTest, NextScriptReplacesTheRunningOneWithoutDoubleRegistration) {
    ASSERT_TRUE(ScriptRunner::shared()->run("first"));
    // The change of script happens within the run call itself: by the time it returns, the id is
    // already that of the second script.
    EXPECT_EQ(globalText("script_id"), "second");
    post(ScriptRunner::kCallEvent);
    // Both scripts share the one state; the second's callback replaced the first's.
    EXPECT_EQ(globalNumber("secondCalled"), 1);
    EXPECT_EQ(globalNumber("firstCalled"), 0);

    ASSERT_TRUE(ScriptRunner::shared()->run("to_missing"));
    // Asking for a script that does not exist does not stop the one that asked: the line after the
    // request still runs.
    EXPECT_TRUE(globalTrue("after"));
}

TEST_F(RunnerTest, TutorialClearRecordsTheStep) {
    // The step must be open beforehand, or the check after the script would prove nothing.
    EXPECT_FALSE(model::_UserTutorial::isClear(3));
    ASSERT_TRUE(ScriptRunner::shared()->run("tutorial"));
    EXPECT_TRUE(model::_UserTutorial::isClear(3));
    EXPECT_FALSE(player().inTransaction());
}

TEST_F(RunnerTest, AFailingTutorialClearLeavesNoTransactionOpen) {
    ASSERT_TRUE(ScriptRunner::shared()->run("tutorial_later"));
    // The trigger makes the insert fail inside SQLite. An ABORT undoes only the failing statement
    // and leaves a surrounding transaction open, so the code that saves the step has to close it
    // itself. Being temporary, the trigger belongs to this connection and is not stored in the
    // player's database.
    player().dbExecQuery(
        "CREATE TEMP TRIGGER refuse_tutorial BEFORE INSERT ON user_tutorial BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    post(ScriptRunner::kCallEvent, platform::Integer::create(9));
    // The trigger goes before the second save, which has to succeed to show that the failure left
    // nothing behind.
    player().dbExecQuery("DROP TRIGGER refuse_tutorial;");
    EXPECT_FALSE(player().inTransaction());
    EXPECT_FALSE(model::_UserTutorial::isClear(9));
    // Later saves are not caught in a dead transaction.
    post(ScriptRunner::kCallEvent, platform::Integer::create(10));
    EXPECT_TRUE(model::_UserTutorial::isClear(10));
    EXPECT_FALSE(player().inTransaction());
}

TEST_F(RunnerTest, ChangeSceneWithoutAMenuChangesTheScreen) {
    auto recorder = Recorder::listen({"GlobalMenuLayer::sceneChange()"});
    ASSERT_TRUE(ScriptRunner::shared()->run("change_scene"));
    post(ScriptRunner::kCallEvent, platform::Integer::create(layer::IndexAlchemy));
    post(ScriptRunner::kCallEvent, platform::Integer::create(layer::IndexEvent));
    // Index 0 names no screen to go to. Three events are sent but only two scene changes may be
    // heard.
    post(ScriptRunner::kCallEvent, platform::Integer::create(0));
    ASSERT_EQ(recorder->count("GlobalMenuLayer::sceneChange()"), 2);
    auto* first = platform::dyncast<layer::SelectIndexObject>(recorder->heard[0].object.get());
    auto* second = platform::dyncast<layer::SelectIndexObject>(recorder->heard[1].object.get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getIndex(), layer::IndexAlchemy);
    EXPECT_TRUE(first->getFade());
    EXPECT_EQ(second->getIndex(), layer::IndexEvent);
    // The event screen is also given a script key, which is kept in the global entity and not in
    // the event's payload. It is checked for null first because the comparison needs a real
    // string.
    const char* key = model::GlobalEntity::getStringObject(ScriptRunner::kEventScriptKey);
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key, "event_key");
}

TEST_F(RunnerTest, SceneGeometryForScripts) {
    // The expected numbers follow from the bars. Of the 480 points, 430 are left above the ad
    // strip and 374 once the menu is taken off too. The strip and the menu together reach up to
    // 106, and the middle of the 430 points above the strip is 50 + 215 = 265.
    ASSERT_TRUE(ScriptRunner::shared()->run("geometry")) << ScriptRunner::shared()->getLastError();
    // A 320 x 480 view: 50-point ad strip, 56-point menu.
    EXPECT_EQ(globalText("geometry"), "320,374|320,430|0,106|0,106|0,50|160,265|160,245|160,245");
}

}  // namespace

}  // namespace scripttest

namespace scripttest {

namespace {

// With the menu in view, a request for a screen that has a button there only points the player to
// the button. Where there is no such button, or the menu is hidden, the screen changes at once.
TEST_F(RunnerTest, ChangeSceneWithAVisibleMenuOnlyHighlightsItsButton) {
    layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create();
    ASSERT_NE(menu, nullptr);
    screen()->addChild(menu, 100);
    screen()->setGlobalMenu(menu);
    auto recorder = Recorder::listen({"GlobalMenuLayer::sceneChange()"});
    ASSERT_TRUE(util::ScriptRunner::shared()->run("change_scene"));
    // Counted after the menu is added and the script has started, so that the difference below
    // comes from the callback alone.
    const std::size_t before = screen()->getChildrenCount();

    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(util::ScriptRunner::kCallEvent, platform::Integer::create(layer::IndexAlchemy)));
    ASSERT_EQ(screen()->getChildrenCount(), before + 1);
    EXPECT_EQ(recorder->count("GlobalMenuLayer::sceneChange()"), 0);
    // The highlight has no accessor, so it is searched for among the screen's children: the last
    // one that is not the menu is taken, and its position is then checked.
    platform::Node* filter = nullptr;
    for (const auto& child : screen()->getChildren())
        if (child.get() != menu) filter = child.get();
    ASSERT_NE(filter, nullptr);
    platform::ControlButton* button = menu->getAlchemy();
    const platform::Size size = button->getContentSize();
    // Half the button's size is its middle in its own coordinates. The button sits deeper in the
    // tree than the highlight, so the point is converted to world space before the two are
    // compared.
    const platform::Point centre = button->convertToWorldSpace(platform::Point(size.width / 2, size.height / 2));
    EXPECT_FLOAT_EQ(filter->getPosition().x, centre.x);
    EXPECT_FLOAT_EQ(filter->getPosition().y, centre.y);

    // The city shop has no menu button: that index changes the screen even with the menu shown.
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(util::ScriptRunner::kCallEvent, platform::Integer::create(layer::IndexCityShop)));
    // This is the first change heard, since the request for the alchemy screen sent none.
    EXPECT_EQ(recorder->count("GlobalMenuLayer::sceneChange()"), 1);

    // A hidden menu counts as no menu. The same index that only drew a highlight before now
    // changes the screen, which brings the count to 2, and the number of children stays put
    // because no second highlight is added.
    menu->setVisible(false);
    event::EventManager::sharedManager()->sendEvent(
        event::Event::make(util::ScriptRunner::kCallEvent, platform::Integer::create(layer::IndexAlchemy)));
    EXPECT_EQ(recorder->count("GlobalMenuLayer::sceneChange()"), 2);
    EXPECT_EQ(screen()->getChildrenCount(), before + 1);
}

}  // namespace

}  // namespace scripttest
