#include "RunnerFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Manager/DataManager.h"
#include "Mapping/Database.h"
#include "Model/GlobalEntity.h"
#include "Model/_User.h"
#include "Scene/LoadingScene.h"
#include "TestDatabases.h"
#include "TestPaths.h"
#include "Util/ScriptRunner.h"
#include "Util/ScriptStartRelay.h"
#include "Manager/SoundManager.h"
#include "platform/files/FileUtils.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaTypeRegistry.h"

namespace scripttest {

namespace {

// A row for the Script table: the key a script is started by and its Lua source.
struct Script {
    const char* key;
    const char* text;
};

// Scripts of these tests, by key.
const Script kScripts[] = {
    {"globals",
     "function main()\n"
     "  seen = script_id .. '|' .. EVENT_KEY_SE_START .. '|' .. EVENT_KEY_BGM_START .. '|' .. EVENT_KEY_BGM_STOP\n"
     "  indexes = IndexCity .. IndexCityShop .. IndexAdventure .. IndexAlchemy .. IndexMyShop .. IndexBook ..\n"
     "            IndexEtc .. IndexAdventureMap .. IndexEvent\n"
     "  sceneKind = tostring(scene):match('^[^:]*')\n"
     "  markerTag = marker:getTag()\n"
     "end\n"},
    {"callbacks",
     "calls = ''\n"
     "function main() calls = calls .. 'main;' end\n"
     "function onMessageBoxFinish() calls = calls .. 'finish;' end\n"
     "function onMessageBoxNext() calls = calls .. 'next;' end\n"
     "function onMessageBoxEvent(n) calls = calls .. 'event' .. n .. ';' end\n"
     "function onCall(arg) calls = calls .. 'call:' .. (type(arg) == 'userdata' and\n"
     "    tostring(arg):match('^[^:]*') or tostring(arg)) .. ';' end\n"},
    {"messages",
     "function main()\n"
     "  setMsgBoxColor(Color3B(10, 20, 30)) setMsgBoxOpacity(55.5) setMsgBoxModal(true) setMsgBoxPos(12, 34)\n"
     "  setMsgBoxZOrder(991) setMessageWait(true) showMessage('tutorial.test') hideMessage()\n"
     "end\n"
     "function onMessageBoxFinish() onFinish() end\n"},
    {"modal",
     "function main()\n"
     "  first = makeModal() second = makeModal(true) scene:addChild(first) same = first == second\n"
     "end\n"
     "function onCall() onFinish() end\n"},
    {"events",
     "function main() sendEvent(EVENT_KEY_SE_START) sendEvent('with_object', marker) sendEvent('with_text', 'x') end\n"},
    {"errors_in_main", "function main() local t = nil return t.field end\nfunction onCall() reached = true end\n"},
    {"endless_main", "function main() while true do end end\nfunction onCall() reached = true end\n"},
    {"missing_function", "function main() notAFunction() end\n"},
    {"bad_callback", "function main() end\nfunction onCall() error('callback broke') end\n"},
    {"syntax_error", "function main(\n"},
    {"first", "function main() nextScript('second') end\nfunction onCall() firstCalled = (firstCalled or 0) + 1 end\n"},
    {"second", "function main() end\nfunction onCall() secondCalled = (secondCalled or 0) + 1 end\n"},
    {"to_missing", "function main() nextScript('no_such_script') after = true end\n"},
    {"tutorial", "function main() tutorialClear(3) end\n"},
    {"tutorial_later", "function onCall(n) tutorialClear(n) end\nfunction main() end\n"},
    {"change_scene", "function onCall(n) changeScene(n, 'event_key') end\nfunction main() end\n"},
    {"geometry",
     "function main()\n"
     "  local a, v = scene:getContentArea(), scene:getViewSize()\n"
     "  local co, mo, o = scene:getContentOrigin(), scene:getMessageOrigin(), scene:getOrigin()\n"
     "  local oc, cc, cw = scene:getOriginCenter(), scene:getContentCenter(), scene:getContentCenterWithoutMSGBox()\n"
     "  geometry = string.format('%g,%g|%g,%g|%g,%g|%g,%g|%g,%g|%g,%g|%g,%g|%g,%g', a.width, a.height, v.width,\n"
     "    v.height, co.x, co.y, mo.x, mo.y, o.x, o.y, oc.x, oc.y, cc.x, cc.y, cw.x, cw.y)\n"
     "end\n"},
};

// Makes an SQL string literal by doubling each single quote, so that x = 'a' becomes 'x = ''a'''.
// The Lua sources are full of single quotes and would otherwise end the literal early.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Returns one INSERT statement per script. Ids run on across both sources: the 17 scripts above
// take 1 to 17 and the first content file gets 18. Directory order is unspecified, so a content
// script's id can differ between machines and only its key is dependable.
std::string masterRows() {
    std::string rows;
    int id = 1;
    auto add = [&](const std::string& key, const std::string& text) {
        rows += "INSERT INTO Script (id, key, data) VALUES (" + std::to_string(id++) + ", " + quoted(key) + ", " +
                quoted(text) + ");\n";
    };
    for (const Script& s : kScripts) add(s.key, s.text);
    // The game's own scripts too, under their keys: they start one another by name.
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::sourceDir() / "content" / "scripts")) {
        if (entry.path().extension() != ".lua") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The file name without its extension is the key, so battle_tutorial.lua is started as
        // "battle_tutorial".
        add(entry.path().stem().string(), text.str());
    }
    return rows;
}

// Built on the first call and kept until the process ends. It is deliberately never deleted, so
// later tests reuse the same files instead of writing every script again.
const testsupport::TestDatabases& databases() {
    static auto* shared = new testsupport::TestDatabases("alchemy-scripts", masterRows());
    return *shared;
}

}  // namespace

// Registers one recorder under each given key. Hold on to the returned pointer for as long as
// events matter, because the destructor ends the listening.
platform::RefPtr<Recorder> Recorder::listen(const std::vector<std::string>& keys) {
    platform::RefPtr<Recorder> recorder(new Recorder());
    // The RefPtr holds its own reference, so this gives up the one from new. Without it the
    // recorder would never be destroyed and would stay registered.
    recorder->release();
    for (const std::string& key : keys) event::EventManager::sharedManager()->addListener(key.c_str(), recorder.get());
    return recorder;
}

Recorder::~Recorder() { event::EventManager::sharedManager()->removeListener(this); }

// Keeps events in order of arrival, which lets tests compare keys() with an exact sequence and
// read a payload by its index in heard.
void Recorder::onEvent(event::Event* event) { heard.push_back(Heard{event->getKey(), event->getObject()}); }

int Recorder::count(const std::string& key) const {
    int n = 0;
    for (const Heard& h : heard) n += h.key == key ? 1 : 0;
    return n;
}

std::vector<std::string> Recorder::keys() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.key);
    return out;
}

// The returned screen is autoreleased, so a caller that needs it beyond the current pool must hold
// a reference, as SetUp does with screen_.
TestScreen* TestScreen::create() {
    auto* screen = new TestScreen();
    screen->marker = platform::Node::create();
    screen->marker->setTag(42);
    screen->autorelease();
    return screen;
}

// Publishes the marker as a Lua global, where the "globals" script reads its tag, 42. The counter
// lets a test see how often a screen was bound.
void TestScreen::bindScriptValue(lua_State* L) {
    ++bindings;
    platform::lua::LuaTypeRegistry::pushObject(L, marker.get());
    platform::lua::LuaEngine::setGlobalRaw(L, "marker");
}

marrowdin::Database& RunnerTest::player() { return manager::DataManager::sharedManager()->getGameDataConnection(); }

void RunnerTest::SetUp() {
    stage_.start(databases().writable(), [this] {
        platform::FileUtils::shared().setSearchPaths(databases().searchPaths());
        // Emptied before the user is created, so that each test begins with a new user and no
        // tutorial step cleared by an earlier test.
        testsupport::emptyPlayerTables(player(), {"user", "user_tutorial"});
        model::_User::checkAndCreate();
        // Process-wide objects made on first use are not a test's leak.
        util::ScriptRunner::shared();
        util::ScriptStartRelay::shared();
        manager::SoundManager::sharedManager();
        model::GlobalEntity::sharedObject();
        // Drops Lua globals left by an earlier test, such as the calls string that "callbacks"
        // builds up.
        platform::lua::LuaEngine::shared()->reset();
        util::ScriptMessagePresenter presenter;
        // These callbacks capture the fixture and write to its log, so they must not outlive it;
        // TearDown replaces them with an empty presenter.
        presenter.show = [this](const util::ScriptMessagePresenter::Settings& settings, const std::string& key) {
            log.shown.push_back(key);
            log.settings.push_back(settings);
        };
        presenter.hide = [this] { ++log.hidden; };
        presenter.setWait = [this](bool wait) { log.waits.push_back(wait); };
        presenter.setZOrder = [this](int z) { log.zOrders.push_back(z); };
        util::ScriptRunner::shared()->setMessagePresenter(presenter);
    });
    screen_ = TestScreen::create();
    // A plain pointer is passed here, while screen_ holds the reference. TearDown clears this one
    // first, so it does not point at a released screen.
    scene::LoadingScene::currentScene = screen_.get();
}

void RunnerTest::TearDown() {
    scene::LoadingScene::currentScene = nullptr;
    util::ScriptRunner* runner = util::ScriptRunner::shared();
    // A test may end with its script still running. Unregistering the runner keeps that script
    // from reacting to events of the next test.
    event::EventManager::sharedManager()->removeListener(runner);
    runner->cleanup();
    runner->setMessagePresenter({});
    model::GlobalEntity::removeObject(util::ScriptRunner::kEventScriptKey);
    screen_ = nullptr;
    // Closing the state lets go of everything Lua held.
    platform::lua::LuaEngine::shared()->reset();
    // Has to come last: objects still held by the screen, the runner or Lua would be counted as
    // leaks.
    EXPECT_EQ(stage_.finish(), 0) << "platform objects leaked by this test";
}

}  // namespace scripttest
