/*
 * Runs tutorial scripts from the database in one Lua state that all of them share. run() fetches
 * the text; runText() loads it, registers the host functions, binds the current screen, subscribes
 * to the bus and calls main(). From then on onEvent() passes message box and call events to the
 * script's callbacks, until the script calls onFinish, which unsubscribes, queues the finish event
 * and cleans up. Since the state is shared, the callbacks and script_id are those of the script
 * loaded last.
 */
#include "Util/ScriptRunner.h"

#include <cstdio>
#include <lua.hpp>

#include "Event/Event.h"
#include "Event/EventManager.h"
#include "Layer/GlobalMenuLayer.h"
#include "Layer/SelectIndex.h"
#include "Layer/SelectIndexObject.h"
#include "Mapping/Database.h"
#include "Mapping/Transaction.h"
#include "Model/GlobalEntity.h"
#include "Model/PlayerRecord.h"
#include "Model/_Script.h"
#include "Model/_UserTutorial.h"
#include "Scene/BaseScene.h"
#include "Scene/LoadingScene.h"
#include "UI/ModalLayer.h"
#include "Util/IScriptValueBinder.h"
#include "Util/ScriptRunnerBindings.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Values.h"
#include "platform/lua/LuaEngine.h"
#include "platform/lua/LuaGuard.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/lua/LuaValues.h"
#include "platform/scene/ControlButton.h"

namespace util {

namespace {

using platform::lua::checkBoolean;
using platform::lua::checkInteger;
using platform::lua::checkNumber;
using platform::lua::checkString;
using platform::lua::guardedCall;
using platform::lua::LuaArgumentError;
using platform::lua::LuaEngine;
using platform::lua::LuaTypeRegistry;

/// The player database, when one is open (tests and the first start may run without).
marrowdin::Database* playerDatabase() {
    try {
        // Any failure to connect counts as "no database", so script functions that need none still
        // work.
        return &model::PlayerRecord::connection();
    } catch (...) {
        return nullptr;
    }
}

/// A script function's body: a failure becomes a script error, and a transaction the failing
/// work opened is rolled back, so no later save of the session joins a dead transaction.
template <class Body>
int scriptCall(lua_State* L, Body&& body) {
    return guardedCall(L, [&](lua_State* S) {
        marrowdin::Database* db = playerDatabase();
        // Remembered so that a transaction the caller had already opened is left for the caller to
        // end.
        const bool wasOpen = db && db->inTransaction();
        try {
            return body(S);
        } catch (...) {
            // Asked again because the failing work may have ended its transaction itself, and a
            // rollback without one is an error.
            if (db && !wasOpen && db->inTransaction()) {
                try {
                    db->dbExecQuery("ROLLBACK TRANSACTION;");
                } catch (...) {
                    PLATFORM_LOG_ERROR("ScriptRunner: the failed script function's transaction could not be rolled back");
                }
            }
            // Passes on the first error; a failed rollback is only logged and does not replace it.
            throw;
        }
    });
}

/// The screen scripts act on: the one the loading screen made last, else the running one.
platform::Scene* currentScene() {
    if (scene::LoadingScene::currentScene) return scene::LoadingScene::currentScene;
    return platform::Director::getInstance().getRunningScene();
}

int sendEvent(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const std::string key = checkString(S, 1, "sendEvent");
        // Inside a coroutine S differs from the engine's main state, whose stack would be the
        // wrong one to print.
        const std::string stack = LuaEngine::shared()->getState() == S ? LuaEngine::shared()->dumpStack() : "";
        std::fputs(stack.c_str(), stdout);
        std::fflush(stdout);
        platform::Ref* payload = LuaTypeRegistry::toObject(S, 2, nullptr);
        // Sent at once, so the listeners have run before the script continues.
        event::EventManager::sharedManager()->sendEvent(event::Event::make(key.c_str(), payload));
        return 0;
    });
}

int showMessage(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const std::string key = checkString(S, 1, "showMessage");
        ScriptRunner* runner = ScriptRunner::shared();
        if (runner->getMessagePresenter().show) {
            // The settings travel with each call, so a changed colour or position counts from the
            // next showMessage on.
            runner->getMessagePresenter().show(runner->getMsgBoxSettings(), key);
        } else {
            PLATFORM_LOG_INFO("ScriptRunner: messages \"%s\" (no message boxes to show them)", key.c_str());
        }
        return 0;
    });
}

int hideMessage(lua_State* L) {
    return scriptCall(L, [](lua_State*) {
        if (ScriptRunner::shared()->getMessagePresenter().hide) ScriptRunner::shared()->getMessagePresenter().hide();
        return 0;
    });
}

int setMessageWait(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const bool wait = checkBoolean(S, 1, "setMessageWait");
        if (ScriptRunner::shared()->getMessagePresenter().setWait)
            ScriptRunner::shared()->getMessagePresenter().setWait(wait);
        return 0;
    });
}

int setMsgBoxZOrder(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const int z = checkInteger(S, 1, "setMsgBoxZOrder");
        // Goes straight to the message boxes, unlike the colour, position, modal and opacity
        // settings, which wait for the next showMessage.
        if (ScriptRunner::shared()->getMessagePresenter().setZOrder)
            ScriptRunner::shared()->getMessagePresenter().setZOrder(z);
        return 0;
    });
}

int setMsgBoxColor(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        platform::Color3B color;
        // A value that is not a colour raises a script error and leaves the stored colour
        // unchanged.
        if (!platform::lua::LuaValues::toColor(S, 1, &color))
            throw LuaArgumentError("bad argument #1 to 'setMsgBoxColor' (Color3B expected)");
        ScriptRunner::shared()->setMsgBoxColor(color);
        return 0;
    });
}

int setMsgBoxModal(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        ScriptRunner::shared()->setMsgBoxModal(checkBoolean(S, 1, "setMsgBoxModal"));
        return 0;
    });
}

int setMsgBoxPos(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const auto x = static_cast<float>(checkNumber(S, 1, "setMsgBoxPos"));
        const auto y = static_cast<float>(checkNumber(S, 2, "setMsgBoxPos"));
        ScriptRunner::shared()->setMsgBoxPos(platform::Point(x, y));
        return 0;
    });
}

int setMsgBoxOpacity(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        ScriptRunner::shared()->setMsgBoxOpacity(static_cast<float>(checkNumber(S, 1, "setMsgBoxOpacity")));
        return 0;
    });
}

int nextScript(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        // The new script is loaded and its main() runs inside this call. When control returns to
        // the calling script, the callbacks and script_id are already the new one's. If the script
        // is missing or fails to load, the caller's callbacks stay in force.
        ScriptRunner::shared()->run(checkString(S, 1, "nextScript"));
        return 0;
    });
}

int tutorialClear(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const int n = checkInteger(S, 1, "tutorialClear");
        marrowdin::Database* db = playerDatabase();
        if (!db) throw std::runtime_error("tutorialClear: no player database");
        // Transactions do not nest, so the work joins one that is open and its owner decides the
        // outcome. Otherwise one is opened just for this call.
        if (db->inTransaction()) {
            model::_UserTutorial::clear(n);
        } else {
            marrowdin::Transaction::run(*db, [n] {
                model::_UserTutorial::clear(n);
                return true;
            });
        }
        return 0;
    });
}

// These three need the runner's own members or constants; the methods do their own scriptCall()
// wrapping.
int onFinish(lua_State* L) { return ScriptRunner::shared()->luaOnFinish(L); }
int makeModal(lua_State* L) { return ScriptRunner::shared()->luaMakeModal(L); }
int changeScene(lua_State* L) { return ScriptRunner::shared()->luaChangeScene(L); }

// The entry with null pointers ends the loop in registerFunctions(), so new functions go above it.
const luaL_Reg kFunctions[] = {
    {"sendEvent", &sendEvent},
    {"showMessage", &showMessage},
    {"hideMessage", &hideMessage},
    {"setMessageWait", &setMessageWait},
    {"onFinish", &onFinish},
    {"makeModal", &makeModal},
    {"changeScene", &changeScene},
    {"setMsgBoxColor", &setMsgBoxColor},
    {"setMsgBoxModal", &setMsgBoxModal},
    {"setMsgBoxPos", &setMsgBoxPos},
    {"setMsgBoxOpacity", &setMsgBoxOpacity},
    {"setMsgBoxZOrder", &setMsgBoxZOrder},
    {"nextScript", &nextScript},
    {"tutorialClear", &tutorialClear},
    {nullptr, nullptr},
};

/// The functions a script may define for the runner to call.
const char* const kCallbacks[] = {"main", "onCall", "onMessageBoxFinish", "onMessageBoxNext", "onMessageBoxEvent"};

/// The global menu button a tutorial points at for `index`; null for the other screens.
platform::ControlButton* menuButton(layer::GlobalMenuLayer* menu, int index) {
    // IndexCityShop, IndexAdventureMap and IndexEvent have no button here; for them
    // luaChangeScene() goes on to a direct change.
    switch (index) {
        case layer::IndexCity: return menu->getCity();
        case layer::IndexAdventure: return menu->getAdventure();
        case layer::IndexAlchemy: return menu->getAlchemy();
        case layer::IndexMyShop: return menu->getMyShop();
        case layer::IndexBook: return menu->getBook();
        case layer::IndexEtc: return menu->getEtc();
        default: return nullptr;
    }
}

}  // namespace

ScriptRunner* ScriptRunner::shared() {
    // Made on first use and never deleted. The bindings are declared and the package added once,
    // before any script can open it. Nothing called in here may call shared() again, because
    // re-entering the initialisation of a static is undefined behaviour.
    static ScriptRunner* runner = [] {
        auto* made = new ScriptRunner();
        ScriptRunnerBindings::declare();
        LuaEngine::addPackage(kPackage, &ScriptRunnerBindings::open);
        return made;
    }();
    return runner;
}

ScriptRunner::~ScriptRunner() = default;

myui::ModalLayer* ScriptRunner::getModalLayer() const { return modalLayer_.get(); }

void ScriptRunner::setModalLayer(myui::ModalLayer* layer) { modalLayer_ = layer; }

void ScriptRunner::fail(const std::string& message) {
    // Records and logs without throwing; the caller decides whether to go on.
    lastError_ = message;
    PLATFORM_LOG_ERROR("ScriptRunner: %s", message.c_str());
}

bool ScriptRunner::run(const std::string& name) {
    std::string text;
    try {
        // The name is bound as a parameter, so quotes in it cannot disturb the query.
        model::_Script::ptr script = model::_Script::findOneWhere("key = ?", {name});
        if (!script) {
            // Names come from data (missions, events, nextScript); a missing row is not a crash.
            fail("no script \"" + name + "\"");
            return false;
        }
        text = script->data;
    } catch (const std::exception& error) {
        // A database error ends like a missing row: false is returned and a script already running
        // is not touched.
        fail("script \"" + name + "\" could not be read: " + error.what());
        return false;
    }
    return runText(name, text);
}

bool ScriptRunner::runText(const std::string& name, const std::string& text) {
    platform::lua::HostAllocation host;
    LuaEngine* engine = LuaEngine::shared();
    engine->cleanStack();
    if (!engine->isActive()) engine->makeActive();
    if (!engine->getState()) {
        fail("no script state for \"" + name + "\"");
        return false;
    }
    // The state is shared by every script: callbacks the new chunk does not define must not be
    // the previous script's, or a finished tutorial would answer the next one's hooks. A chunk
    // that fails leaves the running script's callbacks as they were.
    lua_State* L = engine->getState();
    // Holds the old callbacks while the chunk loads. Each pass of the loop pushes a value and
    // stores it in the table, then pushes nil and stores it in the global, so only the table is
    // left on the stack. A callback that was not defined is simply nil in the table.
    lua_newtable(L);
    for (const char* callback : kCallbacks) {
        LuaEngine::getGlobalRaw(L, callback);
        lua_setfield(L, -2, callback);
        lua_pushnil(L);
        LuaEngine::setGlobalRaw(L, callback);
    }
    // Takes the table off the stack and keeps it in the registry, where the garbage collector
    // cannot free it during the load.
    const int previous = luaL_ref(L, LUA_REGISTRYINDEX);
    // Runs the chunk's top level, which defines the callbacks. The host functions and the screen
    // are set up for this script only afterwards, so work that needs them belongs in main().
    const bool loaded = engine->executeString(text, name);
    if (!loaded) {
        // Also undoes callbacks the chunk defined before it failed: if it set onCall and then hit
        // an error, the previous onCall returns. Other globals it set remain.
        lua_rawgeti(L, LUA_REGISTRYINDEX, previous);
        for (const char* callback : kCallbacks) {
            lua_getfield(L, -1, callback);
            LuaEngine::setGlobalRaw(L, callback);
        }
        lua_pop(L, 1);
    }
    // Needed on both paths, or each run would leave a table in the registry.
    luaL_unref(L, LUA_REGISTRYINDEX, previous);
    // Leaves before the bus and script_id are touched, so the previous script can carry on.
    if (!loaded) {
        fail("script \"" + name + "\" failed to load: " + engine->getLastError());
        return false;
    }

    // Comes after the load, so a global of the same name set by the chunk's top level is replaced
    // by the host function.
    registerFunctions();
    // luaOnFinish() reads this back to report which script ended.
    engine->setGlobal("script_id", name);
    engine->openPackage(kPackage);
    bindCurrentScene();

    event::EventManager* bus = event::EventManager::sharedManager();
    // Without this a second script would subscribe the runner again, and one event could call a
    // callback twice.
    bus->removeListener(this);
    for (const char* key : {kMessageBoxEnd, kMessageBoxEvent, kMessageBoxNext, kCallEvent}) bus->addListener(key, this);
    // Set before main(), because main() may call onFinish, which clears it; set afterwards, the
    // flag would stay true for a finished script.
    running_ = true;

    // A failing main() is logged but still returns true: the script is loaded and its callbacks
    // stay subscribed. The result therefore tells whether the script was loaded, not whether
    // main() succeeded.
    if (!engine->callGlobal("main", 0)) fail("script \"" + name + "\": main: " + engine->getLastError());
    return true;
}

void ScriptRunner::registerFunctions() {
    LuaEngine* engine = LuaEngine::shared();
    for (const luaL_Reg* f = kFunctions; f->name; ++f) engine->registerFunction(f->name, f->func);
    // These strings have to equal the keys used on the bus; "se_start", for one, is what
    // playSelectSound() sends.
    engine->setGlobal("EVENT_KEY_SE_START", std::string("se_start"));
    engine->setGlobal("EVENT_KEY_BGM_START", std::string("bgm_start"));
    engine->setGlobal("EVENT_KEY_BGM_STOP", std::string("bgm_stop"));
    engine->setGlobal("IndexCity", layer::IndexCity);
    engine->setGlobal("IndexCityShop", layer::IndexCityShop);
    engine->setGlobal("IndexAdventure", layer::IndexAdventure);
    engine->setGlobal("IndexAlchemy", layer::IndexAlchemy);
    engine->setGlobal("IndexMyShop", layer::IndexMyShop);
    engine->setGlobal("IndexBook", layer::IndexBook);
    engine->setGlobal("IndexEtc", layer::IndexEtc);
    engine->setGlobal("IndexAdventureMap", layer::IndexAdventureMap);
    engine->setGlobal("IndexEvent", layer::IndexEvent);
}

void ScriptRunner::bindCurrentScene() {
    lua_State* L = LuaEngine::shared()->getState();
    platform::Scene* scene = currentScene();
    // A screen without the interface, or no screen at all, gives null here and binds nothing of
    // its own.
    if (auto* binder = dynamic_cast<IScriptValueBinder*>(scene)) {
        try {
            binder->bindScriptValue(L);
        } catch (const std::exception& error) {
            // Only logged, so the script still gets its "scene" global and main() still runs.
            fail(std::string("the screen's script values could not be bound: ") + error.what());
        }
    }
    // Set after the binder ran, so "scene" is this object even if the binder used the same name.
    LuaTypeRegistry::pushObject(L, scene, "scene.BaseScene");
    LuaEngine::setGlobalRaw(L, "scene");
}

// Expects the arguments already pushed and removes them whether or not the script defines the
// callback.
void ScriptRunner::callCallback(const char* name, int arguments) {
    LuaEngine* engine = LuaEngine::shared();
    lua_State* L = engine->getState();
    LuaEngine::getGlobalRaw(L, name);
    const bool defined = lua_isfunction(L, -1);
    // Drops the looked-up value, since callGlobal() finds the function by name again.
    lua_pop(L, 1);
    if (!defined) {
        // With one argument and no onCall, the stack holds the argument and nil; the two pops
        // bring it back to its former height. Otherwise every unanswered event would leave a value
        // behind.
        lua_pop(L, arguments);
        return;
    }
    if (!engine->callGlobal(name, arguments))
        PLATFORM_LOG_WARN("ScriptRunner: %s: %s", name, engine->getLastError().c_str());
}

void ScriptRunner::onEvent(event::Event* event) {
    lua_State* L = LuaEngine::shared()->getState();
    if (!L || !event) return;
    platform::lua::HostAllocation host;
    // Keeps this event and its payload alive while a callback may post others.
    platform::RefPtr<event::Event> keep(event);
    if (event->isEqualKey(kMessageBoxEnd)) {
        callCallback("onMessageBoxFinish", 0);
    } else if (event->isEqualKey(kMessageBoxEvent)) {
        auto* number = platform::dyncast<platform::Integer>(event->getObject());
        // A payload that is missing or not an integer reaches the script as 0.
        lua_pushinteger(L, number ? number->getValue() : 0);
        callCallback("onMessageBoxEvent", 1);
    } else if (event->isEqualKey(kMessageBoxNext)) {
        callCallback("onMessageBoxNext", 0);
    } else if (event->isEqualKey(kCallEvent)) {
        platform::Ref* object = event->getObject();
        // Integers arrive as Lua numbers, other payloads as objects.
        if (auto* number = platform::dyncast<platform::Integer>(object)) {
            lua_pushinteger(L, number->getValue());
        } else {
            LuaTypeRegistry::pushObject(L, object);
        }
        callCallback("onCall", 1);
    }
}

int ScriptRunner::luaOnFinish(lua_State* L) {
    return scriptCall(L, [this](lua_State* S) {
        // Unsubscribes first, so nothing posted during the shutdown reaches the callbacks of the
        // finished script.
        event::EventManager::sharedManager()->removeListener(this);
        running_ = false;
        const std::string id = LuaEngine::shared()->getGlobalString("script_id");
        // Queued rather than sent, so a listener that starts another script does not do so in the
        // middle of this call. The event carries its own copy of the id, which a later script_id
        // cannot change.
        event::EventManager::sharedManager()->sendEventQueue(
            event::Event::make(kFinishEvent, platform::String::create(id)));
        lua_settop(S, 0);
        cleanup();
        return 0;
    });
}

int ScriptRunner::luaMakeModal(lua_State* L) {
    return scriptCall(L, [this](lua_State* S) {
        // Only a real true counts; a missing argument or another type means false and raises no
        // error.
        const bool back = lua_type(S, 1) == LUA_TBOOLEAN && lua_toboolean(S, 1);
        // One layer serves until cleanup(), so repeated calls return the same object.
        if (!modalLayer_) {
            myui::ModalLayer* layer = myui::ModalLayer::create();
            if (!layer) throw std::runtime_error("makeModal: the modal layer could not be made");
            const platform::Director& director = platform::Director::getInstance();
            const platform::Size visible = director.getVisibleSize();
            // The middle of the visible area: with origin (0, 0) and size 640 x 960 this is (320,
            // 480).
            layer->setPosition(director.getVisibleOrigin() + platform::Point(visible.width * 0.5f, visible.height * 0.5f));
            modalLayer_ = layer;
        }
        // Applies to a layer made earlier as well; a later call without true does not take it
        // back.
        if (back) modalLayer_->setBackLayer();
        // The layer is not added to a parent here; the script receives it and can place it.
        LuaTypeRegistry::pushObject(S, modalLayer_.get(), "Layer");
        return 1;
    });
}

int ScriptRunner::luaChangeScene(lua_State* L) {
    return scriptCall(L, [](lua_State* S) {
        const int index = checkInteger(S, 1, "changeScene");
        // A screen that is not a BaseScene has no global menu and gets the direct change below.
        auto* screen = dynamic_cast<scene::BaseScene*>(currentScene());
        layer::GlobalMenuLayer* menu = screen ? screen->getGlobalMenu() : nullptr;
        // With the menu showing, the button is only highlighted and no scene change is posted,
        // which leaves the tap to the player.
        if (menu && menu->isVisible()) {
            if (platform::ControlButton* button = menuButton(menu, index)) {
                char path[96];
                std::snprintf(path, sizeof path, kMenuFilterPath, "alchemy/", "tutorial/GlobalMenuFilter");
                platform::Node* filter = screen->loadKIVO(path);
                if (!filter) throw std::runtime_error("changeScene: the menu highlight \"" + std::string(path) + "\" is missing");
                const platform::Size size = button->getContentSize();
                // Takes the button's centre, (50, 30) for a size of 100 x 60, and converts it to
                // world coordinates, since the highlight is a child of the screen and not of the
                // button.
                filter->setPosition(button->convertToWorldSpace(platform::Point(size.width * 0.5f, size.height * 0.5f)));
                // Over the menu, or the menu would hide the highlight of its own button.
                screen->addChild(filter, menu->getZOrder() + 1);
                return 0;
            }
        }
        // Guards the cast to SelectIndex below, and relies on IndexCity being the lowest value and
        // IndexEvent the highest.
        if (index < layer::IndexCity || index > layer::IndexEvent)
            throw LuaArgumentError("changeScene: no screen " + std::to_string(index));
        if (index == layer::IndexEvent) {
            const std::string key = lua_isnoneornil(S, 2) ? std::string() : checkString(S, 2, "changeScene");
            // Stored before the event is sent, because its listeners run at once. Without a second
            // argument the empty string replaces an earlier key.
            model::GlobalEntity::setStringObject(key, kEventScriptKey);
        }
        event::EventManager::sharedManager()->sendEvent(event::Event::make(
            "GlobalMenuLayer::sceneChange()",
            layer::SelectIndexObject::create(static_cast<layer::SelectIndex>(index), true)));
        return 0;
    });
}

void ScriptRunner::cleanup() {
    // Gives the next script the defaults again: not modal, black, opacity 100. A script that moves
    // on by nextScript without onFinish passes its settings along.
    settings_ = ScriptMessagePresenter::Settings();
    // A script may have asked for the layer without ever adding it to a parent.
    if (modalLayer_ && modalLayer_->getParent()) modalLayer_->removeFromParent();
    // Releases the runner's reference, so the next makeModal creates a new layer.
    modalLayer_ = nullptr;
}

}  // namespace util
