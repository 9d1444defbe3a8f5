/*
 * Feeds the script runner thousands of random Lua texts and checks that it stays usable after each
 * one. The texts are either assembled from a table of fragments or made by damaging the real
 * content scripts. After a text is run, callback and message box events are posted so that
 * functions it defined get called too, then the Lua stack and the player database are checked.
 * Instruction and memory limits are set before the loop to stop runaway scripts, and they are put
 * back at the end because the engine is shared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Mapping/Database.h"
#include "RunnerFixture.h"
#include "TestPaths.h"
#include "Util/ScriptRunner.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"

namespace scripttest {

namespace {

// Pieces scripts are built from: the runner's functions with right and wrong arguments, the
// bindings, and the ways a script can misbehave.
const char* const kPieces[] = {
    "onFinish()", "makeModal()", "makeModal(true)", "scene:addChild(makeModal())", "makeModal():removeFromParent()",
    "changeScene(IndexAlchemy)", "changeScene(IndexEvent, 'callbacks')", "changeScene(99)", "changeScene('x')",
    "nextScript('callbacks')", "nextScript('no_such')", "nextScript(nil)", "sendEvent(EVENT_KEY_SE_START)",
    "sendEvent('fuzz', scene)", "sendEvent('fuzz', marker, 1, 2)", "sendEvent()", "showMessage('tutorial.x')",
    "showMessage(1)", "hideMessage()", "setMessageWait(true)", "setMessageWait('no')", "tutorialClear(3)",
    "tutorialClear(-1)", "tutorialClear(1e300)", "setMsgBoxColor(Color3B(1, 2, 3))", "setMsgBoxColor(scene)",
    "setMsgBoxPos(1, 2)", "setMsgBoxPos(nil)", "setMsgBoxOpacity(0/0)", "setMsgBoxZOrder(990)",
    "setMsgBoxModal(false)", "local p = scene:getContentCenter() p.x = p.y", "scene:getViewSize().width",
    "scene:setVisibleGlobalMenu(false)", "scene:setVisibleHeader(true)", "scene.getOrigin(marker)",
    "marker:addChild(marker)", "scene:addChild(marker)", "marker:removeFromParent()", "marker:setPosition(Point())",
    "marker:getParent()", "Node.create():addChild(Sprite.create())", "Label.create('a', 'f', 12):setString(1)",
    "Layer.create():setZOrder(5)", "myui.ModalLayer.setBackLayer(scene)", "myui.TabWindow.onClose(marker)",
    "model.SpriteChara.create():startAnimation(1, true, 0.5, 2)", "model.SpriteChara.create():init(1)",
    "model.SpriteChara.create():onExit()", "myui.EmotionIcon.create(1):setAnim('x')", "error('fuzz')",
    "error(nil)", "error(scene)", "while true do end", "for i = 1, 1e9 do end", "local t = {} for i = 1, 1e7 do t[i] = i end",
    "local s = string.rep('x', 1e9)", "pcall(main)", "main()", "coroutine.wrap(main)()",
    "setmetatable(_G, {__index = function() error('g') end})", "collectgarbage('collect')", "getmetatable(scene)",
    "tostring(scene)", "scene == marker", "loadstring('return 1')()", "loadstring(string.char(27) .. 'Lua')",
    "function onCall(a) onFinish() end", "function onMessageBoxFinish() nextScript('callbacks') end",
    "function onMessageBoxEvent(n) error(n) end", "function main() end", "onCall = 5", "main = nil", "scene = nil",
    "script_id = {}", "local x = nil x.y = 1", "print(scene, marker, nil)", "return", "do", "end", "(", ")", "{", "}",
    "if true then", "function f(", "local", "=", "..", "'", "\"", "[[", "]]", "--", "\n",
};

// Reads each entry of the content script directory whole, as one seed text. A missing directory
// makes the iterator throw, while an empty one gives an empty list, which the test rejects before
// it picks seeds by remainder.
std::vector<std::string> contentScripts() {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::sourceDir() / "content" / "scripts")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

// Builds a script of 1 to 12 random pieces, one to a line, with callbacks sometimes added after
// it. Nothing checks that the pieces fit together, so many results do not parse, and a stray "end"
// can close main early.
std::string generated(std::mt19937& random) {
    std::string text;
    const int lines = 1 + static_cast<int>(random() % 12);
    const std::size_t pieces = sizeof kPieces / sizeof kPieces[0];
    // Half of the scripts put their pieces inside main. In the others the pieces stand at the top
    // level and run while the chunk itself is being executed.
    const bool wrapInMain = random() % 2 == 0;
    if (wrapInMain) text += "function main()\n";
    for (int i = 0; i < lines; ++i) text += std::string(kPieces[random() % pieces]) + "\n";
    if (wrapInMain) text += "end\n";
    if (random() % 2) text += "function onCall(a) " + std::string(kPieces[random() % pieces]) + " end\n";
    if (random() % 2) text += "function onMessageBoxFinish() " + std::string(kPieces[random() % pieces]) + " end\n";
    return text;
}

// Applies one to four random edits to a copy of a seed. Each edit works on the result of the one
// before, so the size is read again every time round.
std::string mutated(std::string text, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    const std::size_t pieces = sizeof kPieces / sizeof kPieces[0];
    // An erase can leave nothing behind. The empty check then ends the loop before the next
    // position is taken as a remainder by zero.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        // The span is 1 to 16 bytes but never runs past the end: in a text of 10 bytes with the
        // edit at 8, at most 2 bytes are taken.
        const std::size_t length = std::min<std::size_t>(text.size() - at, 1 + random() % 16);
        switch (random() % 4) {
            case 0: text.erase(at, length); break;
            // The span is copied out first and put in front of itself, so "end" becomes "endend".
            case 1: text.insert(at, text.substr(at, length)); break;
            // The line breaks on both sides give the piece a line of its own, even when it lands
            // in the middle of a word.
            case 2: text.insert(at, std::string("\n") + kPieces[random() % pieces] + "\n"); break;
            // The new byte may be any value, including zero and bytes outside ASCII.
            default: text[at] = static_cast<char>(random() % 256); break;
        }
    }
    return text;
}

int iterations() {
    // A longer run for a fuzzing session: ALCHEMY_SCRIPT_FUZZ_ITERATIONS=100000.
    const char* wanted = std::getenv("ALCHEMY_SCRIPT_FUZZ_ITERATIONS");
    // Text that is not a number gives 0 from atoi, so it falls back to 3000 just as an unset
    // variable, a zero or a negative number does.
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 3000;
}

TEST_F(RunnerTest, GeneratedAndMutatedScriptsNeverBreakTheRunner) {
    platform::lua::LuaEngine* engine = platform::lua::LuaEngine::shared();
    // The pieces include endless loops, a table of ten million entries and a string of a billion
    // bytes. These two limits turn them into script errors, so the test neither hangs nor runs out
    // of memory.
    engine->setInstructionLimit(200'000);
    engine->setMemoryLimit(8u * 1024u * 1024u);
    util::ScriptRunner* runner = util::ScriptRunner::shared();
    event::EventManager* bus = event::EventManager::sharedManager();
    const std::vector<std::string> seeds = contentScripts();
    ASSERT_FALSE(seeds.empty());
    // A fixed seed gives the same sequence of random numbers on every run.
    std::mt19937 random(20261225);
    const int total = iterations();
    int started = 0;
    for (int i = 0; i < total; ++i) {
        // Odd rounds generate a script and even rounds mutate a seed, so both kinds get an equal
        // share.
        const std::string text =
            i % 2 ? generated(random) : mutated(seeds[random() % seeds.size()], random);
        // A failed check inside this round prints the whole script along with it, which is what is
        // needed to try that script alone.
        SCOPED_TRACE(text);
        started += runner->runText("fuzz", text) ? 1 : 0;
        // The payload runs from -3 to 5: round 0 sends -3, round 3 sends 0 and round 8 sends 5.
        // Callbacks therefore meet negative, zero and positive numbers.
        bus->sendEvent(event::Event::make(util::ScriptRunner::kCallEvent, platform::Integer::create(i % 9 - 3)));
        // The same callback is sent an object where it has just had a number.
        bus->sendEvent(event::Event::make(util::ScriptRunner::kCallEvent, screen()->marker.get()));
        bus->sendEvent(event::Event::make(util::ScriptRunner::kMessageBoxEvent, platform::Integer::create(1)));
        bus->sendEvent(event::Event::make(util::ScriptRunner::kMessageBoxEnd));
        bus->execute(0);
        // After every script: the Lua stack is clean, no transaction is left open, and the
        // engine still runs a plain chunk.
        ASSERT_EQ(lua_gettop(engine->getState()), 0) << "script " << i;
        ASSERT_FALSE(player().inTransaction()) << "script " << i;
        if (i % 100 == 0) {
            ASSERT_TRUE(engine->executeString("fuzzAlive = true", "probe")) << engine->getLastError();
            // A fresh state now and then keeps one script's damage (a broken _G) from hiding the next's.
            bus->removeListener(runner);
            // The runner leaves the bus and lets go of its script before the engine is reset, so
            // that it does not call into a state that has been replaced.
            runner->cleanup();
            // The marker belongs to the screen and lives through all rounds, and scripts may have
            // attached it somewhere. Detaching it gives the next batch the same starting point;
            // the parent check skips the call when it is already loose.
            if (screen()->marker->getParent()) screen()->marker->removeFromParent();
            engine->reset();
        }
    }
    // Most inputs must get past the compiler, or the run tests little but the parser.
    EXPECT_GT(started, total / 10);
    // The last batch seldom ends on a reset round, so the same clean-up is repeated here before
    // the fixture checks for objects left over.
    bus->removeListener(runner);
    runner->cleanup();
    if (screen()->marker->getParent()) screen()->marker->removeFromParent();
    engine->setInstructionLimit(platform::lua::LuaEngine::kDefaultInstructionLimit);
    engine->setMemoryLimit(platform::lua::LuaEngine::kDefaultMemoryLimit);
}

}  // namespace

}  // namespace scripttest
