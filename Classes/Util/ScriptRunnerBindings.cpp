/*
 * Wraps C++ scene, sprite, icon, layer and window classes as Lua functions, with one luaL_Reg
 * table for each class. open() declares the types first and then hands each table to
 * LuaTypeRegistry under the name used in the declaration. A wrapper runs its body inside
 * guardedCall and returns how many values it pushed for the script. Methods read their object from
 * stack index 1 and their arguments from index 2 on, while the create functions take no object.
 * The geometry getters check the scene they are given but compute their result from static scene
 * data, the window size or the runner's message presenter.
 */
#include "Util/ScriptRunnerBindings.h"

#include <lua.hpp>

#include "Layer/GlobalMenuLayer.h"
#include "Layer/HeaderLayer.h"
#include "Model/SpriteChara.h"
#include "Scene/BaseScene.h"
#include "UI/EmotionIcon.h"
#include "UI/ModalLayer.h"
#include "UI/TabWindow.h"
#include "Util/ScriptRunner.h"
#include "platform/app/Director.h"
#include "platform/lua/LuaGuard.h"
#include "platform/lua/LuaTypeRegistry.h"
#include "platform/lua/LuaValues.h"

namespace util {

namespace {

using platform::lua::checkBoolean;
using platform::lua::checkInteger;
using platform::lua::checkNumber;
using platform::lua::guardedCall;
using platform::lua::LuaTypeRegistry;
using platform::lua::LuaValues;

// Height kept free between y = 0 and the view. viewSize() subtracts it and origin() starts at it,
// so both must use the same value for the view to end exactly at the window's full height.
constexpr float kAdHeight = 50;

platform::Size viewSize() {
    const platform::Size window = platform::Director::getInstance().getWinSize();
    return platform::Size(window.width, window.height - kAdHeight);
}

platform::Point origin() { return platform::Point(0, kAdHeight); }

// Shared body of the point getters. The object found by checkObject is dropped, as the check only
// ties the call to a scene and the point comes from the getter alone. The lambda captures by
// reference, which relies on guardedCall running it before returning.
template <class Getter>
int pushPointOf(lua_State* L, const char* name, Getter getter) {
    return guardedCall(L, [&](lua_State* S) {
        LuaTypeRegistry::checkObject<scene::BaseScene>(S, 1, name);
        LuaValues::pushPoint(S, getter());
        return 1;
    });
}

int getContentArea(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaTypeRegistry::checkObject<scene::BaseScene>(S, 1, "getContentArea");
        LuaValues::pushSize(S, scene::BaseScene::getContentAreaSize());
        return 1;
    });
}

int getViewSize(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaTypeRegistry::checkObject<scene::BaseScene>(S, 1, "getViewSize");
        LuaValues::pushSize(S, viewSize());
        return 1;
    });
}

int getContentOrigin(lua_State* L) {
    return pushPointOf(L, "getContentOrigin", [] { return scene::BaseScene::getContentAreaOrigin(); });
}
int getMessageOrigin(lua_State* L) {
    return pushPointOf(L, "getMessageOrigin", [] { return scene::BaseScene::getMessageOrigin(); });
}
int getOrigin(lua_State* L) { return pushPointOf(L, "getOrigin", [] { return origin(); }); }
int getOriginCenter(lua_State* L) {
    return pushPointOf(L, "getOriginCenter", [] {
        // Half the view is added to origin() because the view does not start at y = 0. In a 320 x
        // 480 window the view is 320 x 430, so the centre is (160, 50 + 215) = (160, 265).
        const platform::Size view = viewSize();
        return origin() + platform::Point(view.width * 0.5f, view.height * 0.5f);
    });
}
int getContentCenter(lua_State* L) {
    return pushPointOf(L, "getContentCenter", [] {
        // The height hook is optional: without one the box counts as 0 high. It is asked on every
        // call, so a centre the script stored earlier does not follow a later change of the box.
        const auto& height = ScriptRunner::shared()->getMessagePresenter().boxHeight;
        return scene::BaseScene::getContentCenter(height ? height() : 0.0f);
    });
}
int getContentCenterWithoutMSGBox(lua_State* L) {
    return pushPointOf(L, "getContentCenterWithoutMSGBox",
                       [] { return scene::BaseScene::getContentCenterWithoutMessageBox(); });
}

// Shared body of the three visibility setters; the part getter picks the node. A scene whose
// getter returns null is left unchanged, and since nothing is pushed the script cannot tell this
// from success.
template <class Part>
int setVisiblePart(lua_State* L, const char* name, Part part) {
    return guardedCall(L, [&](lua_State* S) {
        auto* screen = LuaTypeRegistry::checkObject<scene::BaseScene>(S, 1, name);
        const bool visible = checkBoolean(S, 2, name);
        if (platform::Node* node = part(screen)) node->setVisible(visible);
        return 0;
    });
}

int setVisibleGlobalMenu(lua_State* L) {
    return setVisiblePart(L, "setVisibleGlobalMenu", [](scene::BaseScene* s) -> platform::Node* { return s->getGlobalMenu(); });
}
int setVisibleSubMenu(lua_State* L) {
    return setVisiblePart(L, "setVisibleSubMenu", [](scene::BaseScene* s) { return s->getSubMenu(); });
}
int setVisibleHeader(lua_State* L) {
    return setVisiblePart(L, "setVisibleHeader", [](scene::BaseScene* s) -> platform::Node* { return s->getHeader(); });
}

// The strings are the names scripts call, so renaming one breaks the scripts that use it. The null
// pair marks the end of the table, as usual for luaL_Reg, so new entries go before it.
const luaL_Reg kSceneFunctions[] = {
    {"getContentArea", &getContentArea},
    {"getViewSize", &getViewSize},
    {"getContentOrigin", &getContentOrigin},
    {"getMessageOrigin", &getMessageOrigin},
    {"getOrigin", &getOrigin},
    {"getOriginCenter", &getOriginCenter},
    {"getContentCenter", &getContentCenter},
    {"getContentCenterWithoutMSGBox", &getContentCenterWithoutMSGBox},
    {"setVisibleGlobalMenu", &setVisibleGlobalMenu},
    {"setVisibleSubMenu", &setVisibleSubMenu},
    {"setVisibleHeader", &setVisibleHeader},
    {nullptr, nullptr},
};

// Meant to be called inside a guardedCall body with that body's state, as the wrappers below do.
// The name is the script's method name, passed on to the check.
model::SpriteChara* chara(lua_State* L, const char* name) {
    return LuaTypeRegistry::checkObject<model::SpriteChara>(L, 1, name);
}

int charaCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // The type name is the one declare() and open() use for this class, which ties the new
        // object to the methods in kCharaFunctions.
        LuaTypeRegistry::pushObject(S, model::SpriteChara::create(), "model.SpriteChara");
        return 1;
    });
}

int charaInit(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        model::SpriteChara* sprite = chara(S, "init");
        // The result of init goes back to the script as a boolean, so a false is for the script to
        // handle and raises no error here.
        lua_pushboolean(S, sprite->init(checkInteger(S, 2, "init")));
        return 1;
    });
}

int charaOnExit(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        model::SpriteChara* sprite = chara(S, "onExit");
        // Only a sprite on the stage has entered; leaving twice would unbalance it.
        if (sprite->isRunning()) sprite->onExit();
        return 0;
    });
}

int charaStop(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        chara(S, "stopAnimation")->stopAnimation();
        return 0;
    });
}

int charaChange(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        chara(S, "changeAnimation")->changeAnimation(checkInteger(S, 2, "changeAnimation"), checkInteger(S, 3, "changeAnimation"));
        return 0;
    });
}

int charaStart(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        model::SpriteChara* sprite = chara(S, "startAnimation");
        const int id = checkInteger(S, 2, "startAnimation");
        // A missing or nil third argument selects the short form and ignores whatever follows it.
        // Otherwise the delay is read without a default, and only the last argument may be left
        // out. For example, sprite:startAnimation(7, true, 0.5) passes 7, true, 0.5 and 0 times,
        // while sprite:startAnimation(7, nil, 0.5) passes just 7.
        if (lua_isnoneornil(S, 3)) {
            sprite->startAnimation(id);
        } else {
            const bool once = checkBoolean(S, 3, "startAnimation");
            const auto delay = static_cast<float>(checkNumber(S, 4, "startAnimation"));
            const int times = lua_isnoneornil(S, 5) ? 0 : checkInteger(S, 5, "startAnimation");
            sprite->startAnimation(id, once, delay, times);
        }
        return 0;
    });
}

int charaResume(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        chara(S, "resumeAnimationCallback")->resumeAnimationCallback();
        return 0;
    });
}

const luaL_Reg kCharaFunctions[] = {
    {"create", &charaCreate},
    {"init", &charaInit},
    {"onExit", &charaOnExit},
    {"stopAnimation", &charaStop},
    {"changeAnimation", &charaChange},
    {"startAnimation", &charaStart},
    {"resumeAnimationCallback", &charaResume},
    {nullptr, nullptr},
};

int emotionCreate(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        // Scripts call this with a dot, so the integer is argument 1, whereas init has the icon
        // there and reads its integer from argument 2. A colon call would put the class table at
        // index 1.
        LuaTypeRegistry::pushObject(S, myui::EmotionIcon::create(checkInteger(S, 1, "EmotionIcon.create")),
                                    "myui.EmotionIcon");
        return 1;
    });
}

int emotionInit(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        auto* icon = LuaTypeRegistry::checkObject<myui::EmotionIcon>(S, 1, "init");
        lua_pushboolean(S, icon->init(checkInteger(S, 2, "init")));
        return 1;
    });
}

int emotionSetAnim(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        auto* icon = LuaTypeRegistry::checkObject<myui::EmotionIcon>(S, 1, "setAnim");
        icon->setAnim(platform::lua::checkString(S, 2, "setAnim"));
        return 0;
    });
}

const luaL_Reg kEmotionFunctions[] = {
    {"create", &emotionCreate}, {"init", &emotionInit}, {"setAnim", &emotionSetAnim}, {nullptr, nullptr}};

// Acts on the layer the script passes in; the modal layer held by ScriptRunner is not consulted.
int modalPriority(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaTypeRegistry::checkObject<myui::ModalLayer>(S, 1, "setPriorityForChildren")->setPriorityForChildren();
        return 0;
    });
}

int modalBack(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaTypeRegistry::checkObject<myui::ModalLayer>(S, 1, "setBackLayer")->setBackLayer();
        return 0;
    });
}

const luaL_Reg kModalFunctions[] = {
    {"setPriorityForChildren", &modalPriority}, {"setBackLayer", &modalBack}, {nullptr, nullptr}};

int tabClose(lua_State* L) {
    return guardedCall(L, [](lua_State* S) {
        LuaTypeRegistry::checkObject<myui::TabWindow>(S, 1, "onClose")->onClose();
        return 0;
    });
}

const luaL_Reg kTabFunctions[] = {{"onClose", &tabClose}, {nullptr, nullptr}};

}  // namespace

void ScriptRunnerBindings::declare() {
    // The initializer of a local static runs once, on the first call, so repeated runs do not
    // declare the types again. The second string of each declaration names the base type.
    static const bool declared = [] {
        LuaTypeRegistry::declare<scene::BaseScene>("scene.BaseScene", "Scene");
        LuaTypeRegistry::declare<model::SpriteChara>("model.SpriteChara", "Node");
        LuaTypeRegistry::declare<myui::EmotionIcon>("myui.EmotionIcon", "Node");
        LuaTypeRegistry::declare<myui::ModalLayer>("myui.ModalLayer", "Layer");
        LuaTypeRegistry::declare<myui::TabWindow>("myui.TabWindow", "Layer");
        return true;
    }();
    (void)declared;
}

void ScriptRunnerBindings::open(lua_State* L) {
    declare();
    // Unlike the declarations, the tables are opened on every call, for the state passed in. A new
    // class needs both a line in declare() and one here.
    LuaTypeRegistry::openClass(L, "scene.BaseScene", kSceneFunctions);
    LuaTypeRegistry::openClass(L, "model.SpriteChara", kCharaFunctions);
    LuaTypeRegistry::openClass(L, "myui.EmotionIcon", kEmotionFunctions);
    LuaTypeRegistry::openClass(L, "myui.ModalLayer", kModalFunctions);
    LuaTypeRegistry::openClass(L, "myui.TabWindow", kTabFunctions);
}

}  // namespace util
