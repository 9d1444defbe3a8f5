/*
 * Runs short Lua scripts through the shared script runner and checks what they do to real game
 * objects: a menu, a header, a modal layer, a tab window, the sound manager and the relay that
 * starts scripts by name. Scripts report back through Lua globals, which the tests read once
 * runText has returned, while bus events are posted from C++ or caught by a Recorder. The runner,
 * the Lua engine and the event manager are shared objects, so a test that registers a further
 * listener on the bus takes it off again before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Manager/SoundManager.h"
#include "RunnerFixture.h"
#include "UI/AdventurePrepare.h"
#include "UI/ModalLayer.h"
#include "UI/TabWindow.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "Util/ScriptRunner.h"
#include "Util/ScriptStartRelay.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"

namespace scripttest {

namespace {

using util::ScriptRunner;

std::string globalText(const char* name) { return platform::lua::LuaEngine::shared()->getGlobalString(name); }

// With no object the event carries no payload, which is how the tests post a bare callback event.
void post(const char* key, platform::Ref* object = nullptr) {
    event::EventManager::sharedManager()->sendEvent(event::Event::make(key, object));
}

TEST_F(RunnerTest, TheGamesScriptClassesReachTheirObjects) {
    layer::GlobalMenuLayer* menu = layer::GlobalMenuLayer::create();
    layer::HeaderLayer* header = layer::HeaderLayer::create();
    ASSERT_TRUE(menu && header);
    screen()->addChild(menu, 100);
    // Adding the menu as a child does not tell the screen which child is its menu. The script call
    // goes through the scene, so the screen is given the pointer as well, and the header likewise.
    screen()->setGlobalMenu(menu);
    screen()->addChild(header, 100);
    screen()->setHeader(header);
    const char* script =
        "function main()\n"
        "  scene:setVisibleGlobalMenu(false)\n"
        "  scene:setVisibleHeader(false)\n"
        "  scene:setVisibleSubMenu(false)\n"  // this screen has none: nothing happens
        "  local modal = makeModal()\n"
        "  myui.ModalLayer.setPriorityForChildren(modal)\n"
        "  myui.ModalLayer.setBackLayer(modal)\n"
        "  scene:addChild(modal)\n"
        "  local chara = model.SpriteChara.create()\n"
        "  chara:stopAnimation()\n"
        "  charaKind = tostring(chara):match('^[^:]*')\n"
        "  local icon = myui.EmotionIcon.create(1)\n"
        "  iconKind = icon and tostring(icon):match('^[^:]*') or 'none'\n"
        "  if icon then icon:setAnim('default') end\n"
        "  -- A wrong object is a script error, never a cast of the wrong type.\n"
        "  wrong = select(2, pcall(myui.TabWindow.onClose, scene))\n"
        "  reachedEnd = 'yes'\n"
        "end\n";
    // A true result only means the script was started: an error inside main still counts as
    // started. That is why the script sets reachedEnd as its last step and the next check reads
    // it.
    ASSERT_TRUE(ScriptRunner::shared()->runText("classes", script)) << ScriptRunner::shared()->getLastError();
    EXPECT_EQ(globalText("reachedEnd"), "yes") << ScriptRunner::shared()->getLastError();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(header->isVisible());
    ASSERT_NE(ScriptRunner::shared()->getModalLayer(), nullptr);
    EXPECT_EQ(ScriptRunner::shared()->getModalLayer()->getParent(), screen());
    EXPECT_GT(ScriptRunner::shared()->getModalLayer()->getChildrenCount(), 0u) << "the back layer's dimmer";
    EXPECT_EQ(globalText("charaKind"), "model.SpriteChara");
    EXPECT_EQ(globalText("iconKind"), "myui.EmotionIcon");
    // In the script, pcall returns false and then the error text, and select(2, ...) keeps the
    // text. Looking for the method name in it shows that the call was refused with an error that
    // names the function.
    EXPECT_NE(globalText("wrong").find("onClose"), std::string::npos) << globalText("wrong");
}

TEST_F(RunnerTest, AScriptClosesATabWindowAsItsCloseButtonDoes) {
    // The test holds its own reference because closing takes the window off the screen. Without it
    // the parent check at the end could read a destroyed object.
    platform::RefPtr<myui::TabWindow> window(myui::TabWindow::create(myui::AdventurePrepare::kWindowPath));
    ASSERT_NE(window, nullptr);
    screen()->addChild(window.get());
    // An empty script goes through the runner before the window is pushed, so the global is set in
    // a state the runner has already used.
    ASSERT_TRUE(ScriptRunner::shared()->runText("warm_up", "function main() end"));
    lua_State* L = platform::lua::LuaEngine::shared()->getState();
    platform::lua::LuaTypeRegistry::pushObject(L, window.get());
    platform::lua::LuaEngine::setGlobalRaw(L, "window");
    auto recorder = Recorder::listen({"TabWindow::onClose()"});
    // The script clears its window global after closing, so that Lua does not keep the object
    // reachable. The kind global is there only to show what Lua took the object for if the test
    // fails.
    ASSERT_TRUE(ScriptRunner::shared()->runText("close", "function main() kind = tostring(window) window:onClose() window = nil closed = 'yes' end"));
    EXPECT_EQ(globalText("closed"), "yes") << ScriptRunner::shared()->getLastError() << globalText("kind");
    EXPECT_EQ(recorder->count("TabWindow::onClose()"), 1);
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(RunnerTest, SoundEventsFromScriptsReachTheSoundManager) {
    manager::SoundManager* sound = manager::SoundManager::sharedManager();
    // The sound manager has to be listening on the bus before the scripts send their events. Music
    // is started and confirmed first, as otherwise the final check for silence would pass without
    // the stop event having done anything.
    sound->initEvent();
    sound->playBGM("alchemy/bgm/common.mp3");
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());
    // Without a payload the effect has nothing to play; it must not fail either.
    ASSERT_TRUE(ScriptRunner::shared()->runText("sounds", "function main() sendEvent(EVENT_KEY_SE_START) end"));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    ASSERT_TRUE(ScriptRunner::shared()->runText("sounds", "function main() sendEvent(EVENT_KEY_BGM_STOP) end"));
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    // The sound manager outlives this test, so it must leave the shared bus here or it would go on
    // hearing the events of later tests.
    event::EventManager::sharedManager()->removeListener(sound);
}

TEST_F(RunnerTest, AScriptDoesNotInheritThePreviousScriptsCallbacks) {
    ScriptRunner* runner = ScriptRunner::shared();
    ASSERT_TRUE(runner->runText("first", "function main() end\nfunction onCall() firstHeard = true end\n"
                                         "function onMessageBoxFinish() firstFinished = true end\n"));
    // A chunk that fails to compile or stops half-way leaves the running script as it was.
    EXPECT_FALSE(runner->runText("broken", "function onCall() brokenHeard = true end\nerror('half-way')\n"));
    EXPECT_FALSE(runner->runText("unparsable", "function onCall("));
    post(ScriptRunner::kCallEvent);
    lua_State* L = platform::lua::LuaEngine::shared()->getState();
    // The two pushes put firstHeard at -2 and brokenHeard at -1. Both are popped together
    // afterwards, which keeps the shared stack balanced.
    lua_getglobal(L, "firstHeard");
    lua_getglobal(L, "brokenHeard");
    EXPECT_TRUE(lua_toboolean(L, -2));
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 2);

    // The next script defines neither callback: the first one's hear nothing more.
    ASSERT_TRUE(runner->runText("second", "function main() end\n"));
    // The first script's callback has already set firstHeard to true in this same state. Unless
    // both flags are cleared here, the checks below would see that old value and not the effect of
    // the new events.
    const char* reset = "firstHeard = nil firstFinished = nil";
    ASSERT_TRUE(platform::lua::LuaEngine::shared()->executeString(reset, "reset"));
    post(ScriptRunner::kCallEvent);
    post(ScriptRunner::kMessageBoxEnd);
    lua_getglobal(L, "firstHeard");
    lua_getglobal(L, "firstFinished");
    EXPECT_FALSE(lua_toboolean(L, -2));
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 2);
}

TEST_F(RunnerTest, ScreensStartScriptsByNameOverTheBus) {
    util::ScriptStartRelay::install();
    util::ScriptStartRelay::install();  // once only, however often it is installed
    event::EventManager* bus = event::EventManager::sharedManager();
    EXPECT_EQ(bus->listenerCount(util::ScriptStartRelay::kStartEvent), 1);
    bus->sendEvent(event::Event::make(util::ScriptStartRelay::kStartEvent, std::string("globals")));
    // Only the first seven characters are compared, the length of "globals". The script's full
    // text goes on with event keys, which do not matter here.
    EXPECT_EQ(globalText("seen").substr(0, 7), "globals");
    // A name without a row is a logged failure; nothing else happens.
    bus->sendEvent(event::Event::make(util::ScriptStartRelay::kStartEvent, std::string("no_such_script")));
    EXPECT_NE(ScriptRunner::shared()->getLastError().find("no script \"no_such_script\""), std::string::npos);
    // A start event with no name at all has nothing to check afterwards; the test only needs to
    // get past it.
    bus->sendEvent(event::Event::make(util::ScriptStartRelay::kStartEvent));
    // One uninstall has to undo both install calls, which the listener count of zero confirms.
    util::ScriptStartRelay::uninstall();
    EXPECT_EQ(bus->listenerCount(util::ScriptStartRelay::kStartEvent), 0);
}

}  // namespace

}  // namespace scripttest
